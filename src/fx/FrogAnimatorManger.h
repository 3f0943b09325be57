#pragma once
// The frog that shows at the end of a level, winning or dying: hidden from each level start,
// then shown in its win pose or in its dying pose, whose eyes fade in a moment after it starts.
//
//   Frog            this controller; moved to the pose's place
//   ├─ Frog         the frog's Animator ("Idle", "Win", "Die"), skinned body with the eyes
//   └─ Tongue       the tongue's Animator ("Idle", "Die")
#include <cstddef>
#include <memory>
#include <string_view>

#include "core/SceneInstance.h"
#include "engine/animation/Animator.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class FrogAnimatorManger : public Engine::Behaviour<FrogAnimatorManger> {
public:
    static constexpr std::string_view kFrogName = "Frog";
    static constexpr std::string_view kTongueName = "Tongue";
    static constexpr std::string_view kIdle = "Idle";
    static constexpr std::string_view kWin = "Win";
    static constexpr std::string_view kDie = "Die";
    // The eyes are this material slot of the frog's first skinned mesh, faded by this property.
    static constexpr size_t kEyesSlot = 4;
    static constexpr std::string_view kOpacity = "_Opacity";
    // How far into the dying animation the eyes show.
    static constexpr float kEyesShowDelay = 0.267f;

    static FrogAnimatorManger* Instance() { return instance.Get(); }

    // Set in the scene, or else taken from the children "Frog" and "Tongue".
    Engine::Handle<Engine::Animator> animatorFrog;
    Engine::Handle<Engine::Animator> animatorTougue;
    Engine::Handle<Engine::GameObject> frog;
    Engine::Handle<Engine::GameObject> tongue;
    // The eyes, this controller's own copy; null when the frog has no such slot.
    std::shared_ptr<Engine::Material> material;
    // Local places of this object for the two poses.
    Engine::Vector3 winFrogPos{0.29f, 0, 0};
    Engine::Vector3 loseFrogPos{0.29f, -1.2f, -0.5f};

    // How often each was asked for.
    int initCalls = 0;
    int winPlays = 0;
    int diePlays = 0;

    // Registers the controller and finds its parts.
    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const Engine::CloneMap& map) override;

    // Every level start: the frog and its tongue hidden, at rest, the eyes faded out.
    void Init();
    void PlayWin();
    void PlayDie();

    void ResetFrogAnima();
    void ResetTongueAnima();
    // Only `ani` is set.
    void ChangeFrogAni(std::string_view ani);
    void ChangeTongueAni(std::string_view ani);

private:
    void EyesShow();
    void EyesHide();

    static inline SceneInstance<FrogAnimatorManger> instance;
};
