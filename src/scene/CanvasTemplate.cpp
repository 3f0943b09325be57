/*
 * Creates the in-game UI tree in code and then attaches the manager that drives it. BuildCanvas
 * registers the textures, gives the root a rectangle and a scaler where it has none, lets a
 * short-lived Builder add the panels, and adds CanvasManager last, once the tree it works on is
 * complete. Inside Builder the helpers build on each other: Node and Stretched make and place an
 * object, Fill and Picture give it an image, and the label, button, switch and panel builders
 * combine these. Siblings are drawn in the order they are made, so the order of calls decides what
 * covers what.
 */
#include "scene/CanvasTemplate.h"

#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frame/UIText.h"
#include "scene/AnimationTemplates.h"
#include "scene/Textures.h"
#include "ui/CanvasManager.h"

namespace CanvasTemplate {
namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

constexpr Vector2 kReferenceScreen{1080, 1920};
// Anchors are fractions of the parent's rectangle, with y running upwards: 0 is the bottom edge
// and 1 the top.
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};

// Black at 55 percent, so the play behind a dimmed panel keeps 45 percent of its brightness.
constexpr Color kDimColor{0, 0, 0, 0.55f};

// Pictures of the panels and buttons; words are drawn over them in white.
constexpr const char* kBarPicture = "UI/Panel/Bar";
constexpr const char* kStartPicture = "UI/Panel/Start";
constexpr const char* kWinPicture = "UI/Panel/Win";
constexpr const char* kLosePicture = "UI/Panel/Lose";
constexpr const char* kSettingsPicture = "UI/Panel/Settings";
constexpr const char* kSwitchTrackPicture = "UI/Switch/Track";
constexpr const char* kNextPicture = "UI/Button/Green";
constexpr const char* kRetryPicture = "UI/Button/Orange";
constexpr const char* kContinuePicture = "UI/Button/Blue";

// This and the sizes below are in canvas units of the reference screen.
constexpr float kBarHeight = 150;
constexpr Vector2 kSettingButtonSize{110, 110};
constexpr Vector2 kPromoteSize{640, 220};
constexpr Vector2 kResultWindowSize{800, 700};
constexpr Vector2 kSettingWindowSize{860, 1100};
constexpr Vector2 kButtonSize{480, 140};
constexpr Vector2 kCloseSize{100, 100};
constexpr Vector2 kSwitchSize{240, 100};
constexpr float kHandleWidth = 90;

// Builds the tree; one per canvas.
class Builder {
public:
    // Holds both by reference, so neither may go away before Build has returned.
    Builder(Engine::World& world, GameObject& canvas) : world(world), canvas(canvas) {}

    // The order here is the drawing order: the full-screen panels come after the bar, combo and
    // praise and so cover them, and the settings panel lies over everything else.
    void Build() {
        BuildLevelPanel();
        BuildComboPanel();
        auto* promote = Node(CanvasManager::kPromoteImage, &canvas, kCentre, {0, 450}, kPromoteSize)
                            ->gameObject->AddComponent<Engine::Image>();
        promote->sprite = LoadPicture(kPromotePictures[0]);
        // The praise appears over the play, so taps must pass through it.
        promote->raycastTarget = false;
        Animate(promote->gameObject, AnimationTemplates::kPromote, true);
        GameObject* start = DimmedPanel(CanvasManager::kStartPanel, AnimationTemplates::kStartPanel);
        // Neither the banner nor its words take taps, so a tap on them lands on the dimmed panel
        // behind, like a tap anywhere else on the screen.
        Picture(Node("Banner", start, kCentre, {0, -300}, {900, 140})->gameObject, kStartPicture, false);
        Label("Title", start, {0, -300}, {900, 140}, "Tap to start", 72);
        BuildResultPanel(CanvasManager::kWinPanel, kWinPicture, "Victory", "NextButton", "Next level",
                         kNextPicture);
        BuildResultPanel(CanvasManager::kLosePanel, kLosePicture, "Defeat", "RetryButton", "Try again",
                         kRetryPicture);
        BuildSettingPanel();
    }

private:
    // Works through the texture registry, which BuildCanvas fills before a Builder runs.
    std::shared_ptr<Engine::Texture> LoadPicture(const char* name) const {
        return Textures::Get(world, name);
    }

    // A node of fixed size held to `anchor` of the parent, its centre `position` from there.
    RectTransform* Node(std::string_view name, GameObject* parent, Vector2 anchor, Vector2 position,
                        Vector2 size) {
        GameObject* object = world.CreateGameObject(std::string(name), parent->transform);
        auto* rect = object->AddComponent<RectTransform>();
        // With both anchors on one point the size delta is the full size, whatever the size of the
        // parent.
        rect->anchorMin = rect->anchorMax = anchor;
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }

    // A node that covers its parent and follows its size; callers may then move the anchors or
    // offsets to keep only a part of it.
    RectTransform* Stretched(std::string_view name, GameObject* parent) {
        GameObject* object = world.CreateGameObject(std::string(name), parent->transform);
        auto* rect = object->AddComponent<RectTransform>();
        rect->Stretch();
        return rect;
    }

    // An image with no picture is a plain rectangle of the colour. It takes taps unless told
    // otherwise, which also keeps them from whatever lies behind it.
    Engine::Image* Fill(GameObject* object, Color color, bool takesTaps = true) {
        auto* image = object->AddComponent<Engine::Image>();
        image->color = color;
        image->raycastTarget = takesTaps;
        return image;
    }

    // The picture drawn as it is, untinted.
    Engine::Image* Picture(GameObject* object, const char* picture, bool takesTaps = true) {
        // The image's colour multiplies the picture, so white leaves it unchanged.
        Engine::Image* image = Fill(object, Color::White(), takesTaps);
        image->sprite = LoadPicture(picture);
        return image;
    }

    // `seenOnly` for what takes no taps: its motion is only seen, and a headless run skips it.
    static void Animate(GameObject* object, std::string_view machine, bool seenOnly = false) {
        auto* animator = object->AddComponent<Engine::Animator>(AnimationTemplates::Load(machine));
        if (seenOnly) animator->cullingMode = Engine::AnimatorCullingMode::CullUpdateTransforms;
    }

    // A panel that comes and goes with the machine's "Enter" and "Exit": the clips fade its
    // group and switch it off.
    static void AnimatePanel(GameObject* panel, std::string_view machine) {
        // The group goes on before the animator whose clips fade it.
        panel->AddComponent<Engine::CanvasGroup>();
        Animate(panel, machine);
    }

    // A panel over the whole screen that dims the play and holds back taps meant for it.
    GameObject* DimmedPanel(std::string_view name, std::string_view machine = AnimationTemplates::kPanel) {
        GameObject* panel = Stretched(name, &canvas)->gameObject;
        Fill(panel, kDimColor);
        AnimatePanel(panel, machine);
        return panel;
    }

    // Words in the player's language, or (localised false) a number.
    Engine::Text* Label(std::string_view name, GameObject* parent, Vector2 position, Vector2 size,
                        std::string_view words, int fontSize, bool localised = true) {
        GameObject* object = Node(name, parent, kCentre, position, size)->gameObject;
        auto* text = object->AddComponent<Engine::Text>();
        text->text = std::string(words);
        text->fontSize = fontSize;
        text->alignment = Engine::TextAnchor::MiddleCenter;
        // Words never take taps, so a tap on a button's label reaches the button's picture
        // beneath.
        text->raycastTarget = false;
        if (localised) {
            auto* language = object->AddComponent<Frame::UIText>();
            // Both languages get the same size, so switching language does not change the size of
            // the words.
            language->CNFontSize = fontSize;
            language->ENFontSize = fontSize;
            language->Refresh(); // it woke with its default sizes
        }
        return text;
    }

    void TextButton(std::string_view name, GameObject* parent, Vector2 position, const char* picture,
                    std::string_view words) {
        GameObject* button = Node(name, parent, kCentre, position, kButtonSize)->gameObject;
        Picture(button, picture);
        button->AddComponent<Engine::Button>();
        Engine::Text* label = Label("Label", button, {}, kButtonSize, words, 56);
        // Stretching replaces the fixed size given above, so the label follows the button's
        // rectangle.
        label->GetRectTransform()->Stretch();
    }

    void PictureButton(std::string_view name, GameObject* parent, Vector2 anchor, Vector2 position,
                       Vector2 size, const char* picture) {
        GameObject* button = Node(name, parent, anchor, position, size)->gameObject;
        Picture(button, picture);
        button->AddComponent<Engine::Button>();
    }

    // The level number is made before the title, because it has to be the first text of the
    // canvas.
    void BuildLevelPanel() {
        RectTransform* bar = Stretched(CanvasManager::kLevelPanel, &canvas);
        // Stretching left the anchors at the parent's corners; raising the lower one to the top
        // turns them into a line along the top edge. With the pivot on that edge the bar hangs
        // down from it, and a width delta of 0 means full width: 1080 by 150 on the reference
        // screen.
        bar->anchorMin = {0, 1};
        bar->pivot = {0.5f, 1};
        bar->SetSizeDelta({0, kBarHeight});
        bar->SetAnchoredPosition({});
        GameObject* panel = bar->gameObject;
        // Floor taps near the top edge still aim; only the button takes taps.
        Picture(panel, kBarPicture, false);
        // "Level" ends just left of the middle, the number starts just right of it.
        Label("LevelText", panel, {115, 0}, {200, 110}, "1", 72, false)->alignment =
            Engine::TextAnchor::MiddleLeft;
        // Centred at -185 and 360 wide, the title ends at -5; the number, centred at 115 and 200
        // wide, starts at 15. That leaves a gap of 20 between them.
        Label("LevelTitle", panel, {-185, 0}, {360, 110}, "Level", 56)->alignment =
            Engine::TextAnchor::MiddleRight;
        // Anchored to the middle of the right edge. The centre lies 110 / 2 + 30 = 85 inside it,
        // which leaves a margin of 30.
        PictureButton("SettingButton", panel, {1, 0.5f}, {-kSettingButtonSize.x / 2 - 30, 0},
                      kSettingButtonSize, kSettingPicture);
    }

    void BuildComboPanel() {
        // Centred 330 below the top edge and 240 high, the panel spans 210 to 450 and so starts 60
        // under the bar.
        GameObject* panel =
            Node(CanvasManager::kComboPanel, &canvas, kTop, {0, -330}, {420, 240})->gameObject;
        AnimatePanel(panel, AnimationTemplates::kComboPanel);
        // The number has an animator of its own, apart from the panel's fade, and is made before
        // the title so that it is the panel's first text.
        Animate(Label("ComboText", panel, {0, 30}, {420, 140}, "0", 110, false)->gameObject,
                AnimationTemplates::kComboNumber, true);
        Label("ComboTitle", panel, {0, -80}, {420, 70}, "Combo", 44);
    }

    // The win and lose panels differ only in the pictures, words and names passed in; both use the
    // default panel machine.
    void BuildResultPanel(std::string_view name, const char* windowPicture, std::string_view title,
                          std::string_view buttonName, std::string_view buttonWords,
                          const char* buttonPicture) {
        GameObject* panel = DimmedPanel(name);
        GameObject* window = Node("Window", panel, kCentre, {}, kResultWindowSize)->gameObject;
        Picture(window, windowPicture);
        Label("Title", window, {0, 180}, {700, 160}, title, 96);
        TextButton(buttonName, window, {0, -170}, buttonPicture, buttonWords);
    }

    // An on/off switch: a slider whose handle runs between the track's ends.
    void Switch(std::string_view name, GameObject* parent, Vector2 position) {
        GameObject* track = Node(name, parent, kCentre, position, kSwitchSize)->gameObject;
        Picture(track, kSwitchTrackPicture);
        auto* slider = track->AddComponent<Engine::Slider>();
        RectTransform* area = Stretched(CanvasManager::kHandleSlideArea, track);
        // The area is drawn in by half a handle on each side: 240 - 90 = 150 wide. The handle's
        // centre runs over that span, so at either end its edge meets the track's edge.
        area->offsetMin = {kHandleWidth / 2, 0};
        area->offsetMax = {-kHandleWidth / 2, 0};
        GameObject* handleObject = world.CreateGameObject("Handle", area->transform);
        auto* handle = handleObject->AddComponent<RectTransform>();
        handle->anchorMin = {0, 0};
        handle->anchorMax = {0, 1};
        // The anchors span the area's height, so -10 makes the handle 100 - 10 = 90 high, 5 short
        // of the track above and below. Across, they share one point, so 90 is its full width.
        handle->SetSizeDelta({kHandleWidth, -10});
        Picture(handleObject, kSwitchPictures[0]);
        slider->handleRect = handle;
        // Comes after the handle is assigned, so that it is drawn where the slider's value puts
        // it.
        slider->UpdateVisuals();
    }

    void BuildSettingPanel() {
        GameObject* panel = DimmedPanel(CanvasManager::kSettingPanel, AnimationTemplates::kSettingPanel);
        Picture(Node("Window", panel, kCentre, {}, kSettingWindowSize)->gameObject, kSettingsPicture);
        Label("Title", panel, {0, 420}, {700, 140}, "Settings", 84);
        const struct {
            const char* label;
            std::string_view slider;
            const char* words;
            float y;
        } rows[] = {{"MusicLabel", CanvasManager::kMusicSlider, "Music", 200},
                    {"SoundLabel", CanvasManager::kSoundSlider, "Sound", 30},
                    {"ShakeLabel", CanvasManager::kShakeSlider, "Vibration", -140}};
        for (const auto& row : rows) {
            // The label spans -360 to 20 and the switch 110 to 350, both within the window's half
            // width of 430.
            Label(row.label, panel, {-170, row.y}, {380, 100}, row.words, 56)->alignment =
                Engine::TextAnchor::MiddleLeft;
            Switch(row.slider, panel, {230, row.y});
        }
        // The button's centre for a margin of 20 to the window's edges: 430 - 50 - 20 = 360 across
        // and 550 - 50 - 20 = 480 up. The button is a child of the panel, not of the window, but
        // both share one centre, so the window's half sizes serve.
        const Vector2 corner{kSettingWindowSize.x / 2 - kCloseSize.x / 2 - 20,
                             kSettingWindowSize.y / 2 - kCloseSize.y / 2 - 20};
        PictureButton(CanvasManager::kClose, panel, kCentre, corner, kCloseSize, kClosePicture);
        TextButton(CanvasManager::kContinue, panel, {0, -380}, kContinuePicture, "Continue");
    }

    Engine::World& world;
    GameObject& canvas;
};

} // namespace

CanvasManager* BuildCanvas(Engine::World& world, Engine::GameObject& canvas) {
    Textures::Register(world);
    // An existing rectangle or scaler is kept with its own settings.
    if (!canvas.GetComponent<RectTransform>()) canvas.AddComponent<RectTransform>();
    if (!canvas.GetComponent<Engine::CanvasScaler>()) {
        auto* scaler = canvas.AddComponent<Engine::CanvasScaler>();
        scaler->referenceResolution = kReferenceScreen;
        // Halfway between matching the width and matching the height, so both count equally on
        // screens of another shape.
        scaler->matchWidthOrHeight = 0.5f;
    }
    Builder(world, canvas).Build();

    auto* manager = canvas.AddComponent<CanvasManager>();
    // The index follows the combo: 0 is the picture for a combo of 2, and 4 the one for 6 or more.
    for (size_t i = 0; i < kPromotePictures.size(); ++i)
        manager->sprites[i] = Textures::Get(world, kPromotePictures[i]);
    // Index 0 is the handle for on, 1 the handle for off.
    for (size_t i = 0; i < kSwitchPictures.size(); ++i)
        manager->sliderSprites[i] = Textures::Get(world, kSwitchPictures[i]);
    return manager;
}

} // namespace CanvasTemplate
