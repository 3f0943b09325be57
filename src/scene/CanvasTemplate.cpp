#include "scene/CanvasTemplate.h"

#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frame/UIText.h"
#include "scene/AnimationTemplates.h"
#include "ui/CanvasManager.h"

namespace CanvasTemplate {
namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

constexpr Vector2 kReferenceScreen{1080, 1920};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};

constexpr Color kBarColor{0.08f, 0.1f, 0.18f, 0.6f};
constexpr Color kDimColor{0, 0, 0, 0.55f};
constexpr Color kWindowColor = Color::FromRgb8(40, 52, 84);
constexpr Color kTrackColor = Color::FromRgb8(24, 28, 40);
constexpr Color kNextColor = Color::FromRgb8(76, 175, 80);
constexpr Color kRetryColor = Color::FromRgb8(242, 140, 40);
constexpr Color kContinueColor = Color::FromRgb8(47, 123, 239);

constexpr float kBarHeight = 150;
constexpr Vector2 kSettingButtonSize{110, 110};
constexpr Vector2 kPromoteSize{640, 220};
constexpr Vector2 kResultWindowSize{800, 700};
constexpr Vector2 kSettingWindowSize{860, 1100};
constexpr Vector2 kButtonSize{480, 140};
constexpr Vector2 kCloseSize{100, 100};
constexpr Vector2 kSwitchSize{240, 100};
constexpr float kHandleWidth = 90;

struct Picture {
    const char* path;
    const char* name; // what the host draws it by
    int width;
    int height;
};

constexpr Picture kPictures[] = {
    {kPromotePictures[0], "UI/Promote/Good", 640, 220},
    {kPromotePictures[1], "UI/Promote/Great", 640, 220},
    {kPromotePictures[2], "UI/Promote/Excellent", 640, 220},
    {kPromotePictures[3], "UI/Promote/Amazing", 640, 220},
    {kPromotePictures[4], "UI/Promote/Unbelievable", 640, 220},
    {kSwitchPictures[0], "UI/Switch/On", 90, 90},
    {kSwitchPictures[1], "UI/Switch/Off", 90, 90},
    {kSettingPicture, "UI/Setting", 110, 110},
    {kClosePicture, "UI/Close", 100, 100},
};

// Builds the tree; one per canvas.
class Builder {
public:
    Builder(Engine::World& world, GameObject& canvas) : world(world), canvas(canvas) {}

    void Build() {
        BuildLevelPanel();
        BuildComboPanel();
        auto* promote = Node(CanvasManager::kPromoteImage, &canvas, kCentre, {0, 450}, kPromoteSize)
                            ->gameObject->AddComponent<Engine::Image>();
        promote->sprite = LoadPicture(kPromotePictures[0]);
        promote->raycastTarget = false;
        Animate(promote->gameObject, AnimationTemplates::kPromote);
        GameObject* start = DimmedPanel(CanvasManager::kStartPanel, AnimationTemplates::kStartPanel);
        Label("Title", start, {0, -300}, {900, 140}, "Tap to start", 72);
        BuildResultPanel(CanvasManager::kWinPanel, "Victory", "NextButton", "Next level", kNextColor);
        BuildResultPanel(CanvasManager::kLosePanel, "Defeat", "RetryButton", "Try again", kRetryColor);
        BuildSettingPanel();
    }

private:
    std::shared_ptr<Engine::Texture> LoadPicture(const char* path) const {
        return world.resources.Load<Engine::Texture>(path);
    }

    // A node of fixed size held to `anchor` of the parent, its centre `position` from there.
    RectTransform* Node(std::string_view name, GameObject* parent, Vector2 anchor, Vector2 position,
                        Vector2 size) {
        GameObject* object = world.CreateGameObject(std::string(name), parent->transform);
        auto* rect = object->AddComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = anchor;
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }

    RectTransform* Stretched(std::string_view name, GameObject* parent) {
        GameObject* object = world.CreateGameObject(std::string(name), parent->transform);
        auto* rect = object->AddComponent<RectTransform>();
        rect->Stretch();
        return rect;
    }

    Engine::Image* Fill(GameObject* object, Color color, bool takesTaps = true) {
        auto* image = object->AddComponent<Engine::Image>();
        image->color = color;
        image->raycastTarget = takesTaps;
        return image;
    }

    static void Animate(GameObject* object, std::string_view machine) {
        object->AddComponent<Engine::Animator>(AnimationTemplates::Load(machine));
    }

    // A panel that comes and goes with the machine's "Enter" and "Exit": the clips fade its
    // group and switch it off.
    static void AnimatePanel(GameObject* panel, std::string_view machine) {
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
        text->raycastTarget = false;
        if (localised) {
            auto* language = object->AddComponent<Frame::UIText>();
            language->CNFontSize = fontSize;
            language->ENFontSize = fontSize;
            language->Refresh(); // it woke with its default sizes
        }
        return text;
    }

    void TextButton(std::string_view name, GameObject* parent, Vector2 position, Color color,
                    std::string_view words) {
        GameObject* button = Node(name, parent, kCentre, position, kButtonSize)->gameObject;
        Fill(button, color);
        button->AddComponent<Engine::Button>();
        Engine::Text* label = Label("Label", button, {}, kButtonSize, words, 56);
        label->GetRectTransform()->Stretch();
    }

    void PictureButton(std::string_view name, GameObject* parent, Vector2 anchor, Vector2 position,
                       Vector2 size, const char* picture) {
        GameObject* button = Node(name, parent, anchor, position, size)->gameObject;
        Fill(button, Color::White())->sprite = LoadPicture(picture);
        button->AddComponent<Engine::Button>();
    }

    void BuildLevelPanel() {
        RectTransform* bar = Stretched(CanvasManager::kLevelPanel, &canvas);
        bar->anchorMin = {0, 1};
        bar->pivot = {0.5f, 1};
        bar->SetSizeDelta({0, kBarHeight});
        bar->SetAnchoredPosition({});
        GameObject* panel = bar->gameObject;
        // Floor taps near the top edge still aim; only the button takes taps.
        Fill(panel, kBarColor, false);
        Label("LevelText", panel, {90, 0}, {200, 110}, "1", 72, false)->alignment =
            Engine::TextAnchor::MiddleLeft;
        Label("LevelTitle", panel, {-110, 0}, {360, 110}, "Level", 56)->alignment =
            Engine::TextAnchor::MiddleRight;
        PictureButton("SettingButton", panel, {1, 0.5f}, {-kSettingButtonSize.x / 2 - 30, 0},
                      kSettingButtonSize, kSettingPicture);
    }

    void BuildComboPanel() {
        GameObject* panel =
            Node(CanvasManager::kComboPanel, &canvas, kTop, {0, -330}, {420, 240})->gameObject;
        AnimatePanel(panel, AnimationTemplates::kComboPanel);
        Animate(Label("ComboText", panel, {0, 30}, {420, 140}, "0", 110, false)->gameObject,
                AnimationTemplates::kComboNumber);
        Label("ComboTitle", panel, {0, -80}, {420, 70}, "Combo", 44);
    }

    void BuildResultPanel(std::string_view name, std::string_view title, std::string_view buttonName,
                          std::string_view buttonWords, Color buttonColor) {
        GameObject* panel = DimmedPanel(name);
        GameObject* window = Node("Window", panel, kCentre, {}, kResultWindowSize)->gameObject;
        Fill(window, kWindowColor);
        Label("Title", window, {0, 180}, {700, 160}, title, 96);
        TextButton(buttonName, window, {0, -170}, buttonColor, buttonWords);
    }

    // An on/off switch: a slider whose handle runs between the track's ends.
    void Switch(std::string_view name, GameObject* parent, Vector2 position) {
        GameObject* track = Node(name, parent, kCentre, position, kSwitchSize)->gameObject;
        Fill(track, kTrackColor);
        auto* slider = track->AddComponent<Engine::Slider>();
        RectTransform* area = Stretched(CanvasManager::kHandleSlideArea, track);
        area->offsetMin = {kHandleWidth / 2, 0};
        area->offsetMax = {-kHandleWidth / 2, 0};
        GameObject* handleObject = world.CreateGameObject("Handle", area->transform);
        auto* handle = handleObject->AddComponent<RectTransform>();
        handle->anchorMin = {0, 0};
        handle->anchorMax = {0, 1};
        handle->SetSizeDelta({kHandleWidth, -10});
        Fill(handleObject, Color::White())->sprite = LoadPicture(kSwitchPictures[0]);
        slider->handleRect = handle;
        slider->UpdateVisuals();
    }

    void BuildSettingPanel() {
        GameObject* panel = DimmedPanel(CanvasManager::kSettingPanel, AnimationTemplates::kSettingPanel);
        Fill(Node("Window", panel, kCentre, {}, kSettingWindowSize)->gameObject, kWindowColor);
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
            Label(row.label, panel, {-170, row.y}, {380, 100}, row.words, 56)->alignment =
                Engine::TextAnchor::MiddleLeft;
            Switch(row.slider, panel, {230, row.y});
        }
        const Vector2 corner{kSettingWindowSize.x / 2 - kCloseSize.x / 2 - 20,
                             kSettingWindowSize.y / 2 - kCloseSize.y / 2 - 20};
        PictureButton(CanvasManager::kClose, panel, kCentre, corner, kCloseSize, kClosePicture);
        TextButton(CanvasManager::kContinue, panel, {0, -380}, kContinueColor, "Continue");
    }

    Engine::World& world;
    GameObject& canvas;
};

} // namespace

void RegisterCanvasPictures(Engine::World& world) {
    for (const Picture& picture : kPictures) {
        if (world.resources.Contains(picture.path)) continue;
        auto texture = std::make_shared<Engine::Texture>();
        texture->name = picture.name;
        texture->width = picture.width;
        texture->height = picture.height;
        world.resources.RegisterAsset(picture.path, texture);
    }
}

CanvasManager* BuildCanvas(Engine::World& world, Engine::GameObject& canvas) {
    RegisterCanvasPictures(world);
    if (!canvas.GetComponent<RectTransform>()) canvas.AddComponent<RectTransform>();
    if (!canvas.GetComponent<Engine::CanvasScaler>()) {
        auto* scaler = canvas.AddComponent<Engine::CanvasScaler>();
        scaler->referenceResolution = kReferenceScreen;
        scaler->matchWidthOrHeight = 0.5f;
    }
    Builder(world, canvas).Build();

    auto* manager = canvas.AddComponent<CanvasManager>();
    for (size_t i = 0; i < kPromotePictures.size(); ++i)
        manager->sprites[i] = world.resources.Load<Engine::Texture>(kPromotePictures[i]);
    for (size_t i = 0; i < kSwitchPictures.size(); ++i)
        manager->sliderSprites[i] = world.resources.Load<Engine::Texture>(kSwitchPictures[i]);
    return manager;
}

} // namespace CanvasTemplate
