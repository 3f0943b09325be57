/*
 * Takes a snapshot of the running game for the bots. ReadBoard copies values from the cannon and
 * the chain into a Board, with ViewOf reading each ball and ReadRules the prop settings, so the
 * result holds no pointers into the scene. The snapshot's `time` is not filled in here.
 */
#include "sim/core/Board.h"

#include "cannon/CanonController.h"
#include "chain/NodeManager.h"
#include "chain/PathFollower.h"
#include "frame/GameData.h"

namespace Sim {

namespace {

using Nodes::NodeManager;

PropRules ReadRules() {
    const int level = Frame::GameData::Instance()->JsonData.PlayerData.level;
    PropRules rules;
    rules.runLength = {NodeManager::forezenNo, NodeManager::fireNo, NodeManager::lightingNo,
                       NodeManager::arrayNo, NodeManager::bombNo};
    // Must list the props in the same order as `runLength` above, since both are indexed by kind.
    const std::array<int, 5> startLevels{NodeManager::startFrozenLevel, NodeManager::startFireLevel,
                                         NodeManager::startLightLevel, NodeManager::startArrayLevel,
                                         NodeManager::startBombLevel};
    for (size_t kind = 0; kind < startLevels.size(); ++kind)
        rules.unlocked[kind] = level >= startLevels[kind];
    return rules;
}

BallView ViewOf(const Nodes::NumberNode& node) {
    BallView view;
    view.value = node.value;
    view.position = node.transform->Position();
    view.distance = node.GetPathDistanceTravelled();
    // A ball without a path keeps the default direction.
    if (const Engine::PathCreator* path = node.pathFollower ? node.pathFollower->gutterPath.Get() : nullptr)
        view.direction = path->GetDirectionAtDistance(view.distance, Engine::EndOfPathInstruction::Loop);
    return view;
}

} // namespace

std::optional<Board> ReadBoard() {
    const Controllers::CanonController* canon = Controllers::CanonController::Instence();
    if (canon == nullptr) return std::nullopt;
    Board board;
    board.cannon = canon->transform->Position();
    board.previewValue = canon->previewValue;
    // Without the named child the next ball is not there yet, so `nextValue` stays empty.
    if (canon->transform->Find(Controllers::CanonController::kNextBallName) != nullptr)
        board.nextValue = canon->nextValue;
    // Dead balls and those about to be destroyed are left out; the others keep the node list's
    // order.
    for (const Nodes::NumberNode* node : NodeManager::GetNodes())
        if (node != nullptr && node->alive && !node->IsDestroyRequested())
            board.chain.push_back(ViewOf(*node));
    board.rules = ReadRules();
    // The first node with a path is enough, even one skipped above. With none, the length stays 0.
    for (const Nodes::NumberNode* node : NodeManager::GetNodes())
        if (node != nullptr && node->pathFollower && node->pathFollower->gutterPath) {
            board.pathLength = node->pathFollower->gutterPath->Length();
            break;
        }
    return board;
}

} // namespace Sim
