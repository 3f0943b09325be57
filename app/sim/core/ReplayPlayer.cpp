/*
 * Plays a recorded game in a new world and compares its state with the recorded checks.
 * ReplayInput feeds in the events of each frame, and ReplayChecker digests the state after the
 * tick. Each counts frames on its own, so one Poll and one FrameEnded per tick keep them in step.
 */
#include "sim/core/ReplayPlayer.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "frame/GameData.h"
#include "scene/PlayScene.h"
#include "sim/core/FreshGame.h"

namespace Sim {

void RestoreSave(const Replay& replay) {
    Frame::GameData& save = *Frame::GameData::Instance();
    save.Init();
    Frame::JsonData record;
    const std::vector<std::string> problems = Frame::ReadJsonText(replay.header.save.dump(), record);
    if (!problems.empty())
        throw ReplayFileError("the replay's save record cannot be read: " + problems.front());
    save.JsonData = std::move(record);
    save.SaveJson();
}

void ReplayInput::Poll(std::vector<Engine::InputEvent>& events) {
    ++frame;
    // Takes every event that is due, so several events of one frame arrive together in recorded
    // order.
    while (next < inputs.size() && inputs[next].frame <= frame)
        events.push_back(inputs[next++].event);
}

std::optional<ReplayDifference> ReplayChecker::FrameEnded() {
    ++frame;
    while (next < replay.checks.size() && replay.checks[next].frame < frame)
        ++next;
    // When the end frame also has a check, as in a game of 120 frames with a check at 120, both
    // are compared and both count as passed.
    if (next < replay.checks.size() && replay.checks[next].frame == frame)
        if (std::optional<ReplayDifference> differs = Compare(replay.checks[next++])) return differs;
    if (frame == replay.end.frame) return Compare(replay.end);
    return std::nullopt;
}

std::optional<ReplayDifference> ReplayChecker::Compare(const ReplayCheck& check) {
    const std::string what = DescribeDifference(check.digest, DigestState());
    if (what.empty()) {
        ++passed;
        return std::nullopt;
    }
    return ReplayDifference{frame, what};
}

ReplayVerdict PlayReplay(const Replay& replay) {
    FreshGame game(std::nullopt, replay.header.seed);
    Engine::World world;
    auto input = std::make_shared<ReplayInput>(replay);
    world.System<Engine::InputSystem>().SetSource(input);
    // The save goes in before the scene is built, so that the scene starts from the recorded
    // record and not from the fresh game's.
    RestoreSave(replay);
    PlayScene::Build(world, GameTable());
    ReplayChecker checker(replay);
    ReplayVerdict verdict;
    while (!checker.Done()) {
        world.Tick(static_cast<float>(replay.header.step));
        verdict.difference = checker.FrameEnded();
        if (verdict.difference) break;
    }
    verdict.frames = checker.Frame();
    verdict.checks = checker.ChecksPassed();
    return verdict;
}

} // namespace Sim
