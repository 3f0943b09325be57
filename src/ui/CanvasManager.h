#pragma once
// The play screen's UI canvas: the level number, the start panel that waits for the first tap,
// the settings panel with its three on/off sliders, the win and lose panels with their buttons,
// and the combo panel with the praise picture that pops up after a combo.
//
// It finds its nodes and controls by name under its own object when it is created, so the
// tree must be built first (scene/CanvasTemplate.h does both). A canvas without some of them
// still runs: what is missing is skipped.
//
// Its panels come and go with their "Enter" and "Exit" animations when they have them
// (ui/PanelMotion.h); a panel on its way out takes no more touches. The combo number plays
// "Rise" on its own animator with each new number, the praise picture "Pop" with each picture.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "core/SceneInstance.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class CanvasManager : public Engine::Behaviour<CanvasManager> {
public:
    // Names of the nodes it looks for; the lose panel's name really ends with a blank.
    static constexpr std::string_view kStartPanel = "StartPanel";
    static constexpr std::string_view kWinPanel = "WinPanel";
    static constexpr std::string_view kLosePanel = "LosePanel ";
    static constexpr std::string_view kComboPanel = "ComboPanel";
    static constexpr std::string_view kSettingPanel = "SettingPanel";
    static constexpr std::string_view kLevelPanel = "LevelPanel";
    static constexpr std::string_view kPromoteImage = "PromoteImage";
    static constexpr std::string_view kMusicSlider = "MusicSlider";
    static constexpr std::string_view kSoundSlider = "SoundSlider";
    static constexpr std::string_view kShakeSlider = "ShakeSlider";
    static constexpr std::string_view kHandleSlideArea = "Handle Slide Area";
    static constexpr std::string_view kClose = "close";
    static constexpr std::string_view kContinue = "continue";

    // States of the combo number's and the praise picture's animators.
    static constexpr std::string_view kComboRise = "Rise";
    static constexpr std::string_view kPromotePop = "Pop";

    // Seconds from a loss to its panel.
    static constexpr float kLosePanelDelay = 0.93f;
    // The combo number's pulse: up for kComboPulseTime, back down after kComboResetDelay.
    static constexpr float kComboPulseScale = 1.1f;
    static constexpr float kComboPulseTime = 0.1f;
    static constexpr float kComboResetDelay = 0.15f;
    // The praise picture: grows in, stays, shrinks away.
    static constexpr float kPromoteShowTime = 0.2f;
    static constexpr float kPromoteHideDelay = 0.8f;
    static constexpr float kPromoteHideTime = 0.3f;
    static constexpr float kPromoteStartHideTime = 0.01f;
    // Praise pictures for combos 2 ... 6 and more.
    static constexpr int kPromoteCount = 5;
    static constexpr int kMinPromote = 2;
    static constexpr int kMaxPromote = kMinPromote + kPromoteCount - 1;

    static CanvasManager* Instance() { return instance.Get(); }

    // The first active text label under the canvas.
    Engine::Handle<Engine::Text> levelText;
    Engine::Handle<Engine::GameObject> startPanel;
    Engine::Handle<Engine::GameObject> winPanel;
    Engine::Handle<Engine::GameObject> losePanel;
    Engine::Handle<Engine::GameObject> comboPanel;
    Engine::Handle<Engine::GameObject> settingPanel;
    Engine::Handle<Engine::Button> winButton;
    Engine::Handle<Engine::Button> loseButton;
    Engine::Handle<Engine::Image> promoteImage;
    // Set by the scene: the praise pictures for combos 2, 3, 4, 5 and 6 or more, and the
    // sliders' handle pictures, [0] for on and [1] for off.
    std::array<std::shared_ptr<Engine::Texture>, kPromoteCount> sprites;
    std::array<std::shared_ptr<Engine::Texture>, 2> sliderSprites;
    Engine::Handle<Engine::Slider> musicSlider;
    Engine::Handle<Engine::Slider> soundSlider;
    Engine::Handle<Engine::Slider> shakeSlider;
    Engine::Handle<Engine::Image> musicImage;
    Engine::Handle<Engine::Image> soundImage;
    Engine::Handle<Engine::Image> shakeImage;
    Engine::Handle<Engine::Button> settingButton;
    Engine::Handle<Engine::Button> settingCloseButton;
    Engine::Handle<Engine::Button> continueButton;
    Engine::Handle<Engine::Text> comboText;
    // True once the start panel has been dismissed.
    bool isStart = false;

    // Every call of the panel and combo methods, oldest first, whoever made it: what the game
    // asked of the canvas, for tests and the scenario runner.
    std::vector<bool> winPanelRequests;
    std::vector<bool> losePanelRequests;
    std::vector<bool> comboPanelRequests;
    std::vector<int> comboLevelRequests;
    std::vector<int> promoteRequests;

    // Registers the canvas, finds the nodes and controls and binds the controls.
    void Awake() override;
    // Sliders from the settings, level number, start panel shown, the rest hidden.
    void Start() override;
    // The first completed tap (one finger) dismisses the start panel and starts play.
    void Update() override;

    // The result panels; a loss's panel opens kLosePanelDelay seconds after the call.
    void SetWinPanel(bool isShow);
    void SetLosePanel(bool isShow);
    void SetComboPanel(bool isShow);
    // The combo number shown on the combo panel, with a pulse.
    void SetComboLevel(int i);
    // The praise picture for a combo count; nothing below 2.
    void SetPromote(int num);
    void HidePromote();
    // The level text shows the player's level.
    void SetLevel();
    void SetStartPanel(bool isShow);

    // The controls' handlers.
    void StartButtonOnClick();
    void SettingButtonOnClick();
    void CloseButtonOnClick();
    void WinButtonOnClick();
    void LoseButtonOnClick();
    void OnMusicSliderValueChanged(float value);
    void OnSoundSliderValueChanged(float value);
    void OnShakeSliderValueChanged(float value);

    void MissionStarted(int) {}
    void MissionFailed() {}
    void MissionComplete() {}

private:
    void FindControls();
    void BindControls();
    void SetLosePanelTrue();
    void SetComboTextNormalSize();
    // Snaps a slider to 1 (on) or 0 (off), without telling its listeners, and shows the
    // handle picture for that.
    void InitSlider(Engine::Slider* slider, Engine::Image* handle, bool on);
    void InitSliders();

    static inline SceneInstance<CanvasManager> instance;
};
