#pragma once
// The game's animation state machines, read from "<assets folder>/Animations/<name>.json"
// (engine/animation/AnimatorFile.h gives the format). Each file is read once per folder and
// shared by every animator that plays it.
//
// A file that cannot be read logs its error and gives a machine with no states: the objects
// that play it stand still, and a panel without an exit clip hides at once.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/AnimatorFile.h"

namespace AnimationTemplates {

inline constexpr std::string_view kFolder = "Animations";

// The ball's jelly body: "Idle", "Move", "Stop".
inline constexpr std::string_view kBall = "Ball";
// The frog at the end of a level and its tongue.
inline constexpr std::string_view kFrog = "Frog";
inline constexpr std::string_view kFrogTongue = "FrogTongue";
// The cannon's model: "Idle", "Shoot".
inline constexpr std::string_view kFrogCanon = "FrogCanon";
inline constexpr std::string_view kHuman = "Human";
// The small scenery pieces: "Jelly_Hit", a spawner's squeeze, a camera shake.
inline constexpr std::string_view kJelly = "Jelly";
inline constexpr std::string_view kBallSpawner = "BallSpawner";
inline constexpr std::string_view kScreenShake = "ScreenShake";
// The in-game canvas: the result panels' "Enter" and "Exit" (their "Window" pops), the start,
// settings and combo panels' own, the combo number's "Rise" and the praise picture's "Pop".
// The clips of a panel that holds back taps never scale it: it covers the screen while it
// takes touches.
inline constexpr std::string_view kPanel = "Panel";
inline constexpr std::string_view kStartPanel = "StartPanel";
inline constexpr std::string_view kSettingPanel = "SettingPanel";
inline constexpr std::string_view kComboPanel = "ComboPanel";
inline constexpr std::string_view kComboNumber = "ComboNumber";
inline constexpr std::string_view kPromote = "Promote";

// Every machine the scene plays.
inline constexpr std::array kAll{kBall,         kFrog,        kFrogTongue,  kFrogCanon, kHuman,
                                 kJelly,        kBallSpawner, kScreenShake, kPanel,     kStartPanel,
                                 kSettingPanel, kComboPanel,  kComboNumber, kPromote};

// The machine of that name; one with no states (and a logged error) when its file is bad.
std::shared_ptr<const Engine::AnimatorController> Load(std::string_view name);
// Reads the file afresh and tells what is wrong with it (a text read before is not parsed again).
Engine::AnimatorFile Read(std::string_view name);
// The first error among the files of kAll, or an empty text when all of them read.
std::string CheckAll();

} // namespace AnimationTemplates
