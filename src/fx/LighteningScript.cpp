/*
 * Redraws a jittering line from this object to its target at a fixed rate and moves its texture
 * from cell to cell. Start, and OnEnable on later enablings, run Initialize and then StartLoop,
 * whose routine calls StepLine until run turns false. Initialize must come first, because it makes
 * sure there is a renderer and sets run.
 */
#include "fx/LighteningScript.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/schedule/Routine.h"

namespace {

constexpr const char* kStartLayer = "Foreground";
constexpr const char* kStepLayer = "New Layer 2";
constexpr int kStepOrder = 500;

} // namespace

void LighteningScript::Start() {
    Initialize();
    StartLoop();
}

void LighteningScript::OnEnable() {
    // The first enabling comes before Start, which does the work then.
    if (!rend) return;
    rend->SetEnabled(true);
    Initialize();
    StartLoop();
}

void LighteningScript::OnDisable() {
    if (rend) rend->SetEnabled(false);
    // The routine sees this at its next step and ends.
    run = false;
}

void LighteningScript::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(target);
    map.Remap(rend);
}

void LighteningScript::Initialize() {
    max = columns * rows;
    if (!rend) rend = gameObject->AddComponent<Engine::LineRenderer>();
    rend->SetPositionCount(points);
    rend->SetSharedMaterial(mat);
    // With 2 columns and 8 rows a cell covers 0.5 by 0.125 of the texture.
    size = {1.0f / static_cast<float>(columns), 1.0f / static_cast<float>(rows)};
    // This scale and the offsets set in StepLine go to mat itself, so they show wherever else the
    // same material is used.
    if (mat) mat->SetTextureScale(Engine::Material::kMainTexture, size);
    offsets.assign(static_cast<size_t>(std::max(max, 0)), {});
    for (int i = 0; i < max; ++i)
        offsets[static_cast<size_t>(i)] = CellOffset(i);
    run = true;
    rend->sortingLayerName = kStartLayer;
}

void LighteningScript::SetPosition(Engine::Vector3 pos) {
    transform->SetPosition(pos);
}

void LighteningScript::SetTargetObject(Engine::GameObject* obj) {
    target = obj;
}

Engine::Vector2 LighteningScript::CellOffset(int cell) const {
    if (columns <= 0 || rows <= 0) return {};
    const int row = cell / columns;
    // Cell 5 of a 2 by 8 sheet is in row 2, which gives x = 5/2 - 2 = 0.5 and y = 2/8 = 0.25.
    return {static_cast<float>(cell) / static_cast<float>(columns) - static_cast<float>(row),
            static_cast<float>(row) / static_cast<float>(rows)};
}

void LighteningScript::StartLoop() {
    // A loop left from an earlier enabling would step the line twice as often.
    StopCoroutine(loop);
    loop = StartCoroutine([this] {
        if (!run) return Engine::Wait::Done();
        StepLine();
        return Engine::Wait::Seconds(1.0f / framesPerSecond);
    });
}

void LighteningScript::StepLine() {
    Engine::LineRenderer* line = rend.Get();
    if (!line) return;
    // Wraps after the last cell: with 16 cells, 15 is followed by 0.
    index = index + 1 >= columns * rows ? 0 : index + 1;
    line->SetPositionCount(points);
    line->startWidth = lineScale;
    line->endWidth = lineScale;

    const Engine::Vector3 from = transform->Position();
    // Without a target the line stays on this object.
    const Engine::Vector3 to = target ? target->transform->Position() : from;
    if (points > 0) line->SetPosition(0, from);
    // Only the end point is raised; the inner points below follow the straight line to the
    // unraised target.
    if (points > 1) line->SetPosition(points - 1, to + Engine::Vector3(0, kTargetRaise, 0));
    const float jitter = distanceBasedDisplacement ? Engine::Vector3::Distance(from, to) *
                                                         pointsDisplacement / static_cast<float>(points)
                                                   : pointsDisplacement;
    Engine::Random& random = Engine::Random::Cosmetic();
    for (int i = 1; i < points - 1; ++i) {
        // With 5 points the inner ones sit at 0.25, 0.5 and 0.75 of the way.
        const float t = std::clamp(static_cast<float>(i) / static_cast<float>(points - 1), 0.0f, 1.0f);
        Engine::Vector3 p = from + (to - from) * t;
        p.y += random.Range(-jitter, jitter);
        p.x += random.Range(-jitter, jitter);
        if (zDisplacement) p.z += random.Range(-jitter, jitter);
        line->SetPosition(i, p);
    }

    if (mat) {
        const Engine::Vector2 offset =
            randomize && !offsets.empty()
                ? offsets[static_cast<size_t>(random.Range(0, static_cast<int>(offsets.size())))]
                : CellOffset(index);
        mat->SetTextureOffset(Engine::Material::kMainTexture, offset);
    }
    line->sortingLayerName = kStepLayer;
    line->sortingOrder = kStepOrder;
}
