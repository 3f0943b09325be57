#pragma once
// The frog cannon in the middle of the play field.
#include "core/SceneInstance.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Controllers {

class CanonController : public Engine::Behaviour<CanonController> {
public:
    // The cannon's visible model group; set in the scene.
    Engine::Handle<Engine::GameObject> frogCanon;

    // The single cannon: the first one created.
    static CanonController* Instence() { return instence.Get(); }

    void Awake() override;
    void RemapReferences(const Engine::CloneMap& map) override { map.Remap(frogCanon); }

    // The level is over: hide the cannon and take its waiting balls away.
    void SetDieEmitter();
    // Destroys the waiting balls "PreviewBall" and "NextBall", where present.
    void DestoryAllBalls();

private:
    static inline SceneInstance<CanonController> instence;
};

} // namespace Controllers
