#pragma once
// The in-game canvas, built in code under the scene's UI root "Canvas" (canvas units on a
// 1080 x 1920 reference screen, origin at its centre). Children in drawing order; names in
// quotes are what the canvas manager looks for:
//
//   "LevelPanel"        bar along the top edge, 150 high; takes no taps itself
//     LevelText         the level number: the first text of the canvas
//     LevelTitle        "Level"
//     SettingButton     Button with the settings picture, at the right end
//   "ComboPanel"        below the bar; takes no taps
//     ComboText         the combo number: the panel's first text
//     ComboTitle        "Combo"
//   "PromoteImage"      the praise picture, above the centre; takes no taps
//   "StartPanel"        over the whole screen, dimmed: "Tap to start" on a ribbon
//   "WinPanel"          over the whole screen, dimmed: a window with "Victory" and the button
//                       NextButton "Next level"
//   "LosePanel "        the same with "Defeat" and RetryButton "Try again"
//   "SettingPanel"      over the whole screen, dimmed: a window with "Settings", then per
//                       setting a label ("Music", "Sound", "Vibration") and an on/off slider
//     "MusicSlider"     Slider with a track Image
//       "Handle Slide Area"
//         Handle        Image with the on or off picture
//     "SoundSlider", "ShakeSlider"   the same
//     "close"           Button with the close picture, at the window's corner
//     "continue"        Button "Continue"
//
// Every label that shows words carries a UIText, so it follows the player's language; its
// words are rows of the translation table "Configs/Translation".
//
// Each panel carries a CanvasGroup and an Animator whose "Enter" and "Exit" fade it in and out
// (assets/Animations: Panel for the win and lose panels, StartPanel, SettingPanel, ComboPanel);
// ComboText plays ComboNumber's "Rise", PromoteImage Promote's "Pop".
#include <array>

class CanvasManager;

namespace Engine {
class GameObject;
class World;
} // namespace Engine

namespace CanvasTemplate {

// Pictures (texture names, scene/Textures.h): the praise pictures for combos 2, 3, 4, 5 and 6 or
// more, each showing the word the voice says for that combo ("Wow", "Good", "Great",
// "Excellent", "Unbelievable"), the switch handle for on and for off, and the buttons'.
inline constexpr std::array<const char*, 5> kPromotePictures = {"UI/Promote/Wow", "UI/Promote/Good",
                                                                "UI/Promote/Great", "UI/Promote/Excellent",
                                                                "UI/Promote/Unbelievable"};
inline constexpr std::array<const char*, 2> kSwitchPictures = {"UI/Switch/On", "UI/Switch/Off"};
inline constexpr const char* kSettingPicture = "UI/Setting";
inline constexpr const char* kClosePicture = "UI/Close";

// Builds the tree above under `canvas` (the UI root, with its RectTransform, Canvas and
// GraphicRaycaster), gives the root a scaler to the reference screen where it has none, and
// adds the CanvasManager with its picture arrays. Registers the pictures where needed.
CanvasManager* BuildCanvas(Engine::World& world, Engine::GameObject& canvas);

} // namespace CanvasTemplate
