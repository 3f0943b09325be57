// One input phase of the UI (the input snapshot and the event system's step) over a canvas of
// about 50 graphics in a scene with many objects outside the UI, as in play: the UI is laid
// out every frame, and the layout and the ray casts walk the whole scene.
//
// Without input the step only lays out; with input every frame presses or releases a finger
// on a button, so every frame also casts.
//
// AnimatorStep: the frame step of 150 ball animators, each squashing its "Body" child in a
// looping clip (as the chain's balls do while they roll), or holding the last key of a clip
// that has played (a stopped ball), each body's world matrix then read as drawing reads it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using namespace Engine;

constexpr int kPanels = 5;
constexpr int kGraphicsPerPanel = 10;
constexpr int kSceneObjects = 300;

RectTransform* Node(World& world, const std::string& name, Transform* parent, Vector2 position,
                    Vector2 size) {
    auto* rect = world.CreateGameObject(name, parent)->AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// Panels of buttons with labels: 50 graphics in all. Returns the screen point of a button.
Vector2 BuildCanvas(World& world) {
    GameObject* root = world.CreateGameObject("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    root->AddComponent<GraphicRaycaster>();
    for (int p = 0; p < kPanels; ++p) {
        RectTransform* panel = Node(world, "Panel", root->transform, {0, 300.0f * p - 600}, {1000, 280});
        for (int g = 0; g < kGraphicsPerPanel; g += 2) {
            RectTransform* button =
                Node(world, "Button", panel->transform, {180.0f * g / 2 - 360, 0}, {160, 120});
            button->gameObject->AddComponent<Image>();
            button->gameObject->AddComponent<Button>();
            auto* label =
                Node(world, "Label", button->transform, {}, {140, 60})->gameObject->AddComponent<Text>();
            label->text = "Go";
        }
    }
    return {540, 960}; // the middle button of the middle panel
}

// A component of the game's own, for the walks to look at and pass over.
class Marker : public Behaviour<Marker> {};

// Objects outside the UI: roots with two children, like the balls of a chain.
void BuildScene(World& world) {
    for (int i = 0; i < kSceneObjects; i += 3) {
        GameObject* ball = world.CreateGameObject("Ball");
        ball->AddComponent<Marker>();
        ball->AddComponent<Marker>();
        world.CreateGameObject("Body", ball->transform)->AddComponent<Marker>();
        world.CreateGameObject("Digit", ball->transform);
    }
}

void UiEventStep(benchmark::State& state) {
    const bool withInput = state.range(0) != 0;
    World world;
    auto input = std::make_shared<ScriptedInput>();
    InputSystem& inputSystem = world.System<InputSystem>();
    inputSystem.SetSource(input);
    const Vector2 button = BuildCanvas(world);
    BuildScene(world);
    EventSystem& events = EventSystem::Of(world);
    world.Tick(1 / 60.0f);

    bool pressed = false;
    for (auto _ : state) {
        if (withInput) {
            pressed ? input->Release() : input->Press(button.x, button.y);
            pressed = !pressed;
        }
        inputSystem.Step(world);
        events.Step(world);
    }
}
BENCHMARK(UiEventStep)->ArgName("input")->Arg(0)->Arg(1);

constexpr int kAnimators = 150;

// A squash of the "Body" child on three axes, as the balls' clips have.
std::shared_ptr<const AnimationClip> SquashClip(const std::string& name, float length) {
    std::vector<AnimationBinding> bindings;
    for (const char* axis : {"localScale.x", "localScale.y", "localScale.z"})
        bindings.push_back({"Body", *PropertyNamed(axis),
                            AnimationCurve({{0, 0.5f, KeyShape::Smooth},
                                            {length * 0.25f, 0.47f, KeyShape::Smooth},
                                            {length * 0.5f, 0.53f, KeyShape::Smooth},
                                            {length, 0.5f}}),
                            0});
    return std::make_shared<const AnimationClip>(name, length, std::move(bindings));
}

void AnimatorStep(benchmark::State& state) {
    const bool held = state.range(0) != 0;
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState({"Move", SquashClip("Move", 0.5f)}).AddState({"Stop", SquashClip("Stop", 0.4f), 1, false});
    World world;
    std::vector<Animator*> animators;
    std::vector<const Transform*> bodies;
    for (int i = 0; i < kAnimators; ++i) {
        GameObject* box = world.CreateGameObject("JellyBox");
        bodies.push_back(world.CreateGameObject("Body", box->transform)->transform);
        world.CreateGameObject("Shadow", box->transform);
        animators.push_back(box->AddComponent<Animator>(controller));
        if (held) animators.back()->Play("Stop");
        animators.back()->Step(0.01f * static_cast<float>(i)); // out of step with each other
    }
    for (auto _ : state) {
        for (Animator* animator : animators)
            animator->Step(1 / 60.0f);
        for (const Transform* body : bodies) // as drawing the models does
            benchmark::DoNotOptimize(body->LocalToWorldMatrix());
    }
}
BENCHMARK(AnimatorStep)->ArgName("held")->Arg(0)->Arg(1);

} // namespace
