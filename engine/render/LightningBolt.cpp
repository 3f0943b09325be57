/*
 * Keeps a list of random sideways offsets and lays it over the straight line between the ends.
 * Each update ages the shape, replaces it when due, then reads the ends and redraws, so the bolt
 * tracks moving ends between flickers while its jags stay the same.
 */
#include "engine/render/LightningBolt.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Engine {

void LightningBolt::Start() {
    line = gameObject->GetComponent<LineRenderer>();
    if (!line) line = gameObject->AddComponent<LineRenderer>();
    NewShape();
    FollowEnds();
    Draw();
}

void LightningBolt::Update() {
    sinceShape += Time::DeltaTime();
    // NewShape() sets the age back to 0 and drops the excess, so a 0.12 s frame at a 0.05 s
    // interval gives one new shape, not two.
    if (sinceShape >= flickerInterval) NewShape();
    FollowEnds();
    Draw();
}

void LightningBolt::RemapReferences(const CloneMap& map) {
    map.Remap(startObject);
    map.Remap(endObject);
    map.Remap(line);
}

void LightningBolt::NewShape() {
    sinceShape = 0;
    const int pieces = std::max(segments, 1);
    // There is one more point than pieces: 12 segments give 13 offsets, of which the loop fills 1
    // to 11. A single segment stays straight.
    jags.assign(static_cast<size_t>(pieces) + 1, 0.0f);
    for (size_t i = 1; i + 1 < jags.size(); ++i)
        jags[i] = Random::Cosmetic().Range(-1.0f, 1.0f);
}

Vector3 LightningBolt::JagDirection() const {
    const Camera* view = camera.Get();
    const Vector3 forward = view ? view->transform->Forward() : Vector3::Forward();
    const Vector3 across = Vector3::Cross(endPosition - startPosition, forward);
    // The cross product nearly vanishes when the ends coincide or the bolt runs along the view,
    // and has no usable direction then.
    if (across.SqrMagnitude() > 1e-12f) return across.Normalized();
    // A bolt seen end-on: any direction across the view will do.
    return view ? view->transform->Up() : Vector3::Up();
}

void LightningBolt::FollowEnds() {
    if (const GameObject* start = startObject.Get()) startPosition = start->transform->Position();
    if (const GameObject* end = endObject.Get()) endPosition = end->transform->Position();
}

void LightningBolt::Draw() {
    LineRenderer* renderer = line.Get();
    if (!renderer) return;
    const Vector3 jag = JagDirection() * (Vector3::Distance(startPosition, endPosition) * chaosFactor);
    const int pieces = static_cast<int>(jags.size()) - 1;
    // The count must be set first, since SetPosition() refuses indices beyond it. It comes from
    // jags, so a changed segments value shows from the next shape on.
    renderer->SetPositionCount(pieces + 1);
    for (int i = 0; i <= pieces; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(pieces);
        renderer->SetPosition(i, Vector3::LerpUnclamped(startPosition, endPosition, t) + jag * jags[i]);
    }
}

} // namespace Engine
