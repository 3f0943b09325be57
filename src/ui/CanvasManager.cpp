/*
 * Runs the in-game canvas: it finds panels, buttons, sliders and labels by path, connects their
 * events, and shows or hides them as the level starts, is won or is lost. Awake finds the controls
 * and binds them, and Start brings everything to its opening state. After that, taps and slider
 * changes arrive through the bound handlers, and other code calls the Set methods. Settings and
 * the level number are read from the player's save record, and delayed steps go through Invoke.
 * Parts the canvas lacks leave empty handles, which the methods skip.
 */
#include "ui/CanvasManager.h"

#include <algorithm>
#include <string>

#include "chain/NodeManager.h"
#include "core/GameStateManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "frame/GameData.h"
#include "frame/UIText.h"
#include "fx/FireWorkManager.h"
#include "levels/LoadCellData.h"
#include "ui/PanelMotion.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using Frame::GameData;
using Frame::SettingType;

constexpr const char* kSetLosePanelTrueCall = "SetLosePanelTrue";
constexpr const char* kComboTextNormalSizeCall = "SetComboTextNormalSize";
constexpr const char* kHidePromoteCall = "HidePromote";

// Gives null for a null parent as well as for a path that leads nowhere, so lookups can be chained
// through ComponentOf or FirstUnder and checked once at the end.
GameObject* Child(const GameObject* parent, std::string_view path) {
    if (parent == nullptr) return nullptr;
    Engine::Transform* found = parent->transform->Find(path);
    return found ? found->gameObject : nullptr;
}

template <class T> T* ComponentOf(const GameObject* object) {
    return object ? object->GetComponent<T>() : nullptr;
}

template <class T> T* FirstUnder(const GameObject* object) {
    return object ? object->GetComponentInChildren<T>() : nullptr;
}

// In with its enter animation, or out with its exit animation.
void Show(const Engine::Handle<GameObject>& panel, bool isShow) {
    // The handle is empty when the canvas has no such panel, and the request then has no effect.
    if (!panel) return;
    if (isShow)
        PanelMotion::Show(*panel);
    else
        PanelMotion::Hide(*panel);
}

// Plays the state of the object's own animator, when it has one.
void Play(const GameObject& object, std::string_view state) {
    auto* animator = object.GetComponent<Engine::Animator>();
    // FindState gives a negative index for an unknown state, so a controller without this
    // animation is left as it is.
    if (animator && animator->Controller() && animator->Controller()->FindState(state) >= 0)
        animator->Play(state);
}

// Returns a reference into the live save data, not a copy, so a read after ChangeSetting sees the
// current record. GameData must exist before the first call.
Frame::Player& PlayerRecord() {
    return GameData::Instance()->JsonData.PlayerData;
}

// Scales to `size` over `duration`, in place of any scaling still running on the object.
void ScaleTo(Engine::Transform* transform, float size, float duration) {
    Engine::Tween::Kill(transform);
    Engine::Tween::Scale(transform, Vector3(size, size, size), duration);
}

} // namespace

void CanvasManager::Awake() {
    instance.Claim(this);
    // Finding comes before binding, because BindControls attaches nothing to a handle that is
    // still empty.
    FindControls();
    BindControls();
}

void CanvasManager::FindControls() {
    // Takes the first Text the search meets under the canvas, so adding a label ahead of the level
    // number in the hierarchy would redirect SetLevel to it. The win, lose and setting buttons and
    // the combo text are likewise the first of their kind under their panels.
    levelText = gameObject->GetComponentInChildren<Engine::Text>();
    startPanel = Child(gameObject, kStartPanel);
    winPanel = Child(gameObject, kWinPanel);
    losePanel = Child(gameObject, kLosePanel);
    comboPanel = Child(gameObject, kComboPanel);
    winButton = FirstUnder<Engine::Button>(winPanel.Get());
    loseButton = FirstUnder<Engine::Button>(losePanel.Get());
    promoteImage = ComponentOf<Engine::Image>(Child(gameObject, kPromoteImage));
    settingButton = FirstUnder<Engine::Button>(Child(gameObject, kLevelPanel));
    comboText = FirstUnder<Engine::Text>(comboPanel.Get());

    settingPanel = Child(gameObject, kSettingPanel);
    // Without the settings panel the sliders and its two buttons stay unbound, while the panels
    // found above keep working.
    if (!settingPanel) {
        Engine::Log::Error("Canot find setting");
        return;
    }
    const GameObject* settings = settingPanel.Get();
    const auto slider = [&](std::string_view name) {
        return ComponentOf<Engine::Slider>(Child(settings, name));
    };
    // The knob's picture is the first Image below the slider's handle area, reached by the path of
    // slider name, slash and kHandleSlideArea.
    const auto handle = [&](std::string_view name) {
        return FirstUnder<Engine::Image>(
            Child(settings, std::string(name) + "/" + std::string(kHandleSlideArea)));
    };
    musicSlider = slider(kMusicSlider);
    soundSlider = slider(kSoundSlider);
    shakeSlider = slider(kShakeSlider);
    musicImage = handle(kMusicSlider);
    soundImage = handle(kSoundSlider);
    shakeImage = handle(kShakeSlider);
    settingCloseButton = ComponentOf<Engine::Button>(Child(settings, kClose));
    continueButton = ComponentOf<Engine::Button>(Child(settings, kContinue));
}

void CanvasManager::BindControls() {
    // The controls may outlive the canvas; a handler then does nothing.
    const Engine::Handle<CanvasManager> self = this;
    const auto onClick = [&](const Engine::Handle<Engine::Button>& button, void (CanvasManager::*handler)()) {
        // The listener copies the handle and the member pointer, since this function's locals are
        // gone by the time of a click.
        if (button)
            button->onClick.AddListener([self, handler] {
                if (self) (self.Get()->*handler)();
            });
    };
    const auto onChange = [&](const Engine::Handle<Engine::Slider>& slider,
                              void (CanvasManager::*handler)(float)) {
        if (slider)
            slider->onValueChanged.AddListener([self, handler](float value) {
                if (self) (self.Get()->*handler)(value);
            });
    };
    onClick(winButton, &CanvasManager::WinButtonOnClick);
    onClick(loseButton, &CanvasManager::LoseButtonOnClick);
    onClick(settingButton, &CanvasManager::SettingButtonOnClick);
    onClick(settingCloseButton, &CanvasManager::CloseButtonOnClick);
    // Continue and close do the same thing: both put the settings away.
    onClick(continueButton, &CanvasManager::CloseButtonOnClick);
    onChange(musicSlider, &CanvasManager::OnMusicSliderValueChanged);
    onChange(soundSlider, &CanvasManager::OnSoundSliderValueChanged);
    onChange(shakeSlider, &CanvasManager::OnShakeSliderValueChanged);
}

void CanvasManager::Start() {
    InitSliders();
    SetLevel();
    // Showing the start panel also clears isStart, which makes Update wait for the first tap.
    SetStartPanel(true);
    SetWinPanel(false);
    SetLosePanel(false);
    SetComboPanel(false);
    if (promoteImage) ScaleTo(promoteImage->transform, 0, kPromoteStartHideTime);
    Show(settingPanel, false);
    // The panels that start hidden go at once, without playing their way out.
    for (const auto& panel : {winPanel, losePanel, comboPanel, settingPanel})
        if (panel) PanelMotion::HideNow(*panel);
    // Labels made before the save data was read follow the player's language from now on.
    for (Frame::UIText* label : gameObject->GetComponentsInChildren<Frame::UIText>(true))
        label->Refresh();
}

void CanvasManager::Update() {
    // Once the level has started this returns at once. Before that, exactly one finger counts, and
    // the level starts when it lifts, not when it touches down.
    if (isStart || Engine::Input::TouchCount() != 1) return;
    if (Engine::Input::GetTouch(0).phase == Engine::TouchPhase::Ended) StartButtonOnClick();
}

// On means value 1 and sliderSprites[0]; off means value 0 and sliderSprites[1]. The array
// therefore needs the "on" picture first.
void CanvasManager::InitSlider(Engine::Slider* slider, Engine::Image* handle, bool on) {
    // Without notifying: the handlers that call this would otherwise run once more.
    if (slider) slider->SetValueWithoutNotify(on ? 1.0f : 0.0f);
    if (handle) handle->sprite = sliderSprites[on ? 0 : 1];
}

void CanvasManager::InitSliders() {
    const Frame::Player& player = PlayerRecord();
    InitSlider(musicSlider.Get(), musicImage.Get(), player.music);
    InitSlider(soundSlider.Get(), soundImage.Get(), player.sound);
    InitSlider(shakeSlider.Get(), shakeImage.Get(), player.shake);
}

// Any value but 0 counts as on, so a slider dragged to 0.4 stores "on" and then snaps to 1. The
// knob is redrawn from the save record, not from the value passed in, so it shows what was stored.
void CanvasManager::OnMusicSliderValueChanged(float value) {
    LoadCellData* loader = LoadCellData::Instance();
    const bool on = value != 0;
    GameData::Instance()->ChangeSetting(SettingType::Music, on);
    // Stops the music in both cases, so switching it on does not lay a new track over one still
    // playing.
    if (loader) loader->StopPlayBGM();
    if (loader && on) loader->PlayNewBGM();
    InitSlider(musicSlider.Get(), musicImage.Get(), PlayerRecord().music);
}

void CanvasManager::OnSoundSliderValueChanged(float value) {
    GameData::Instance()->ChangeSetting(SettingType::Sound, value != 0);
    InitSlider(soundSlider.Get(), soundImage.Get(), PlayerRecord().sound);
}

void CanvasManager::OnShakeSliderValueChanged(float value) {
    GameData::Instance()->ChangeSetting(SettingType::Shake, value != 0);
    InitSlider(shakeSlider.Get(), shakeImage.Get(), PlayerRecord().shake);
}

void CanvasManager::SetLevel() {
    if (levelText) levelText->text = std::to_string(PlayerRecord().level);
}

void CanvasManager::SetStartPanel(bool isShow) {
    Show(startPanel, isShow);
    // isStart is the opposite of the panel's visibility: true means the level has begun and Update
    // ignores taps.
    isStart = !isShow;
}

void CanvasManager::StartButtonOnClick() {
    SetStartPanel(false);
    States::Game::GameStateManager::Unpause();
}

void CanvasManager::SettingButtonOnClick() {
    // This flag is shared with the node code. It is raised before the panel appears and lowered
    // only after CloseButtonOnClick has asked the panel to hide, so it covers the whole time the
    // settings are open.
    Nodes::NodeManager::isSetting = true;
    Show(settingPanel, true);
}

void CanvasManager::CloseButtonOnClick() {
    Show(settingPanel, false);
    Nodes::NodeManager::isSetting = false;
}

// Either way the request is recorded and the combo panel is hidden. Only showing goes on to clear
// the play field and start the fireworks; hiding returns before that.
void CanvasManager::SetWinPanel(bool isShow) {
    winPanelRequests.push_back(isShow);
    SetComboPanel(false);
    Show(winPanel, isShow);
    if (!isShow) return;
    if (LoadCellData* loader = LoadCellData::Instance()) loader->DestroyPlanes();
    if (FireWorkManager* fireWork = FireWorkManager::Instance()) fireWork->StartFireWork();
}

// Hiding takes effect at once, but showing waits kLosePanelDelay and is finished by
// SetLosePanelTrue.
void CanvasManager::SetLosePanel(bool isShow) {
    losePanelRequests.push_back(isShow);
    if (isShow) {
        Invoke(kSetLosePanelTrueCall, kLosePanelDelay, [this] { SetLosePanelTrue(); });
        return;
    }
    Show(losePanel, false);
}

void CanvasManager::SetLosePanelTrue() {
    // The loss is counted here, when the delay has run out, and not when the panel was requested.
    GameData::Instance()->AddData(Frame::DataType::Lose, 1);
    SetComboPanel(false);
    Show(losePanel, true);
    if (LoadCellData* loader = LoadCellData::Instance()) loader->DestroyPlanes();
}

// The order matters: the cell data is prepared before InitStart begins the level with it, and the
// game is unpaused last, so nothing moves while the level is being set up.
void CanvasManager::WinButtonOnClick() {
    SetLevel(); // the win has raised the level already
    LoadCellData* loader = LoadCellData::Instance();
    if (loader) loader->InitCurrentCellData();
    SetWinPanel(false);
    if (loader) loader->InitStart();
    States::Game::GameStateManager::Unpause();
}

// Follows the steps of WinButtonOnClick but leaves the level label untouched. The combo panel
// needs no hiding here, as SetLosePanelTrue has already done it.
void CanvasManager::LoseButtonOnClick() {
    LoadCellData* loader = LoadCellData::Instance();
    if (loader) loader->InitCurrentCellData();
    SetLosePanel(false);
    if (loader) loader->InitStart();
    States::Game::GameStateManager::Unpause();
}

void CanvasManager::SetComboPanel(bool isShow) {
    comboPanelRequests.push_back(isShow);
    // Reset on the way out, so the next combo does not open with the previous count.
    if (!isShow && comboText) comboText->text = "0";
    Show(comboPanel, isShow);
}

// Makes the number pulse: it grows to kComboPulseScale now, and a delayed call brings it back to
// 1. ScaleTo ends any scaling in progress, so a quick second combo grows from whatever size the
// text has reached. The request is recorded even when there is no text to show it.
void CanvasManager::SetComboLevel(int i) {
    comboLevelRequests.push_back(i);
    if (!comboText) return;
    comboText->text = std::to_string(i);
    Play(*comboText->gameObject, kComboRise);
    ScaleTo(comboText->transform, kComboPulseScale, kComboPulseTime);
    Invoke(kComboTextNormalSizeCall, kComboResetDelay, [this] { SetComboTextNormalSize(); });
}

void CanvasManager::SetComboTextNormalSize() {
    if (comboText) ScaleTo(comboText->transform, 1, kComboPulseTime);
}

void CanvasManager::SetPromote(int num) {
    // The number is recorded as it came in, before the clamp below.
    promoteRequests.push_back(num);
    // Numbers above kMaxPromote show the last picture, and those below kMinPromote show none. The
    // index counts from kMinPromote: that number itself gives sprites[0], and kMinPromote + 2
    // gives sprites[2]. So sprites must hold kMaxPromote - kMinPromote + 1 pictures.
    num = std::min(num, kMaxPromote);
    if (num < kMinPromote || !promoteImage) return;
    promoteImage->sprite = sprites[static_cast<size_t>(num - kMinPromote)];
    Play(*promoteImage->gameObject, kPromotePop);
    ScaleTo(promoteImage->transform, 1, kPromoteShowTime);
    Invoke(kHidePromoteCall, kPromoteHideDelay, [this] { HidePromote(); });
}

// The picture is hidden by shrinking it to nothing; its object stays active, so SetPromote only
// has to scale it up again.
void CanvasManager::HidePromote() {
    if (promoteImage) ScaleTo(promoteImage->transform, 0, kPromoteHideTime);
}
