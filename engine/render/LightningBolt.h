#pragma once
// A lightning bolt: a jagged line strip between two ends that flickers into a new shape at a
// fixed interval. The jags lie across the bolt as its camera sees it, so they always show.
// Each end follows its object while the object exists and stays where it was last seen once
// the object is gone. The bolt draws through a line renderer on its own object (added at
// start when there is none).
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Engine {

class LightningBolt : public Behaviour<LightningBolt> {
public:
    // The view the jags are laid out for; without one the bolt is seen along +z.
    Handle<Camera> camera;
    // The ends; positions are world positions, used while an end has no object.
    Handle<GameObject> startObject;
    Handle<GameObject> endObject;
    Vector3 startPosition;
    Vector3 endPosition;

    // Line pieces from end to end (at least 1).
    int segments = 12;
    // The largest jag, as a share of the bolt's length.
    float chaosFactor = 0.12f;
    // Seconds of game time between two shapes.
    float flickerInterval = 0.05f;

    void Start() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override;

    // Takes a new random shape now.
    void NewShape();
    // The direction the jags are pushed along: across the bolt and across the view.
    Vector3 JagDirection() const;

private:
    void FollowEnds();
    void Draw();

    Handle<LineRenderer> line;
    std::vector<float> jags; // per point, in [-1, 1]; 0 at both ends
    float sinceShape = 0;
};

} // namespace Engine
