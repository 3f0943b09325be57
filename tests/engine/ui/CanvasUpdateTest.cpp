// The frame's layout keeps what each canvas tree's last layout read and lays a tree out again
// only when that has changed: after any change, the next frame's layout is the fresh one.
#include "engine/ui/CanvasUpdate.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string_view>
#include <vector>

#include "UIFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"

namespace Engine::Testing {
namespace {

// A root canvas with a stretched panel, a node held to the panel's upper-right corner, a box
// of fixed size and a nested canvas with a stretched node; a camera outside the UI.
class CanvasUpdateTest : public UIFixture {
protected:
    CanvasUpdateTest() {
        panel = Node("Panel", canvas->transform);
        panel->Stretch();
        panel->offsetMin = {20, 20};
        panel->offsetMax = {-20, -20};
        corner = Node("Corner", panel->transform, {-60, -60});
        corner->anchorMin = corner->anchorMax = {1, 1};
        box = Node("Box", canvas->transform, {0, 300}, {200, 80});
        popup = MakeCanvas("Popup", canvas->transform);
        popup->overrideSorting = true;
        inner = Node("Inner", popup->transform);
        inner->Stretch();
        eye = world.CreateGameObject("Eye")->AddComponent<Camera>();
        eye->orthographic = true;
    }

    // Every laid-out value, read from the fields and transforms without laying anything out.
    std::vector<float> Laid() const {
        std::vector<float> values;
        for (const RectTransform* rect :
             {canvas->gameObject->GetComponent<RectTransform>(), panel, corner, box,
              popup->gameObject->GetComponent<RectTransform>(), inner}) {
            const Vector3 local = rect->transform->LocalPosition();
            const Vector3 scale = rect->transform->LocalScale();
            for (float value : {local.x, local.y, local.z, scale.x, scale.y, rect->offsetMin.x, rect->offsetMin.y,
                                rect->offsetMax.x, rect->offsetMax.y})
                values.push_back(value);
        }
        return values;
    }

    // The fresh layout: each node refreshed on its own, parents first.
    std::vector<float> Fresh() const {
        for (const RectTransform* rect :
             {canvas->gameObject->GetComponent<RectTransform>(), panel, corner, box,
              popup->gameObject->GetComponent<RectTransform>(), inner})
            rect->Refresh();
        return Laid();
    }

    RectTransform* panel = nullptr;
    RectTransform* corner = nullptr;
    RectTransform* box = nullptr;
    Canvas* popup = nullptr;
    RectTransform* inner = nullptr;
    Camera* eye = nullptr;
};

class CanvasChangeTest;

struct Change {
    const char* what;
    std::function<void(CanvasChangeTest&)> before; // set up before the first layout
    std::function<void(CanvasChangeTest&)> change;
    bool putBack = false; // the layout puts back what the change moved
};

void PrintTo(const Change& change, std::ostream* out) {
    *out << change.what;
}

class CanvasChangeTest : public CanvasUpdateTest, public ::testing::WithParamInterface<Change> {
public:
    RectTransform* Panel() { return panel; }
    RectTransform* Corner() { return corner; }
    RectTransform* Box() { return box; }
    Canvas* Root() { return canvas; }
    Canvas* Popup() { return popup; }
    Camera* Eye() { return eye; }
};

TEST_P(CanvasChangeTest, TheNextFramesLayoutIsTheFreshOne) {
    const Change& change = GetParam();
    if (change.before) change.before(*this);
    driver.Step(2); // laid out, then found unchanged
    const std::vector<float> before = Laid();
    change.change(*this);
    const std::vector<float> changed = Laid();
    driver.Step();
    const std::vector<float> after = Laid();
    EXPECT_EQ(after, Fresh());
    if (change.putBack) {
        EXPECT_NE(changed, before);
        EXPECT_EQ(after, before);
    } else if (std::string_view(change.what) != "nothing") {
        EXPECT_NE(after, before) << "the change moves something";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CanvasChangeTest,
    ::testing::Values(
        Change{"nothing", {}, [](CanvasChangeTest&) {}},
        Change{"a rectangle's anchors", {}, [](CanvasChangeTest& t) { t.Panel()->anchorMax = {0.5f, 1}; }},
        Change{"a rectangle's offsets", {}, [](CanvasChangeTest& t) { t.Panel()->offsetMin = {100, 20}; }},
        Change{"a pivot", {}, [](CanvasChangeTest& t) { t.Box()->pivot = {0, 0}; }},
        Change{"a size set through the rectangle",
               {},
               [](CanvasChangeTest& t) { t.Box()->SetSizeDelta({300, 50}); }},
        Change{"a transform moved by other code",
               {},
               [](CanvasChangeTest& t) { t.Box()->transform->SetLocalPosition({10, 20, 0}); }},
        Change{"the root canvas switched off",
               {},
               [](CanvasChangeTest& t) { t.Root()->SetEnabled(false); }},
        Change{"the root canvas switched on again",
               [](CanvasChangeTest& t) { t.Root()->SetEnabled(false); },
               [](CanvasChangeTest& t) { t.Root()->SetEnabled(true); }},
        Change{"the screen resized", {}, [](CanvasChangeTest&) { Screen::SetResolution(1080, 1600); }},
        Change{"the scaler's reference resolution",
               {},
               [](CanvasChangeTest& t) {
                   t.Root()->gameObject->GetComponent<CanvasScaler>()->referenceResolution = {540, 960};
               }},
        Change{"the scaler switched off",
               [](CanvasChangeTest& t) {
                   t.Root()->gameObject->GetComponent<CanvasScaler>()->referenceResolution = {540, 960};
               },
               [](CanvasChangeTest& t) { t.Root()->gameObject->GetComponent<CanvasScaler>()->SetEnabled(false); }},
        Change{"the canvas's camera moved",
               [](CanvasChangeTest& t) {
                   t.Root()->renderMode = RenderMode::ScreenSpaceCamera;
                   t.Root()->worldCamera = t.Eye();
               },
               [](CanvasChangeTest& t) { t.Eye()->transform->SetPosition({3, 4, -50}); }},
        Change{"the canvas's camera zoomed",
               [](CanvasChangeTest& t) {
                   t.Root()->renderMode = RenderMode::ScreenSpaceCamera;
                   t.Root()->worldCamera = t.Eye();
               },
               [](CanvasChangeTest& t) { t.Eye()->orthographicSize = 9; }},
        Change{"the canvas moved by other code",
               {},
               [](CanvasChangeTest& t) { t.Root()->transform->SetPosition({1, 2, 3}); },
               true},
        Change{"a node moved to another parent",
               {},
               [](CanvasChangeTest& t) { t.Corner()->transform->SetParent(t.Box()->transform, false); }}));

// A size fitter around a text: the tree is laid out in every frame, so a new text takes its
// size at once.
TEST_F(CanvasUpdateTest, ANewTextTakesItsSizeInTheNextFrame) {
    RectTransform* label = Node("Label", box->transform);
    auto* text = label->gameObject->AddComponent<Text>();
    text->text = "Go";
    auto* fitter = label->gameObject->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    driver.Step(2);
    for (const char* words : {"A much longer label", "Go", "Two\nlines"}) {
        text->text = words;
        driver.Step();
        const Vector2 wanted = TextMeasurer::Current().Measure(words, text->font, text->fontSize);
        const Vector2 size = label->offsetMax - label->offsetMin;
        EXPECT_NEAR(size.x, wanted.x, 1e-3f) << words;
        EXPECT_NEAR(size.y, wanted.y, 1e-3f) << words;
    }
}

// Only trees with a canvas are walked: a canvas under a plain root object, and one that wakes
// when its object is first switched on, are laid out like any other.
TEST_F(CanvasUpdateTest, CanvasesUnderPlainRootsAndLateWakersAreLaidOut) {
    GameObject* holder = world.CreateGameObject("Holder");
    Canvas* under = MakeCanvas("Under", holder->transform);
    RectTransform* held = Node("Held", under->transform);
    held->anchorMin = held->anchorMax = {1, 1};
    GameObject* sleeper = world.CreateGameObject("Sleeper");
    sleeper->SetActive(false);
    Canvas* late = MakeCanvas("Late", sleeper->transform);
    RectTransform* waking = Node("Waking", late->transform);
    waking->anchorMin = waking->anchorMax = {1, 1};
    driver.Step(2);
    sleeper->SetActive(true);
    driver.Step();
    // Both canvases are root canvases covering the 1080 x 1920 screen: the upper-right corner.
    EXPECT_EQ(Vector2(held->transform->LocalPosition().x, held->transform->LocalPosition().y), Vector2(540, 960));
    EXPECT_EQ(Vector2(waking->transform->LocalPosition().x, waking->transform->LocalPosition().y),
              Vector2(540, 960));
    held->anchorMin = held->anchorMax = {0, 0};
    driver.Step();
    EXPECT_EQ(Vector2(held->transform->LocalPosition().x, held->transform->LocalPosition().y), Vector2(-540, -960));
}

} // namespace
} // namespace Engine::Testing
