/*
 * Moves the chain frame by frame, with the game state choosing both what Update does and, through
 * GetSpeed, how far a step goes. Links run from the newest ball, near the path's start, to the one
 * furthest along, and motion spreads from a ball to its neighbours only while they touch, so a gap
 * stops it. EAT, COMBINE and Prop alternate between acting and closing the chain up, with
 * isMoveBack saying which. Calls made during a frame can change the state, so several steps read
 * it again. Update rests until Init has found a destroyer.
 */
#include "chain/NodeManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "chain/ChainLookAhead.h"
#include "chain/PathFollower.h"
#include "core/GameStateManager.h"
#include "core/References.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "levels/LoadCellData.h"

namespace Nodes {

using Follower::MoveType;
using MathLists::NodeLink;
using States::Game::GameState;
using States::Game::GameStateManager;

MathLists::NumberList NodeManager::numberList;

namespace {

// A fresh game starts with an empty chain.
[[maybe_unused]] const bool chainEmptiedOnReset = [] {
    // The list is not part of the fields record, so resetting that record alone would leave the
    // old links. This clears links only and destroys no ball.
    Engine::RegisterStaticReset([] { NodeManager::numberList.nodeLinkedList.Clear(); });
    return true;
}();

bool IsOver(GameState state) {
    return state == GameState::WON || state == GameState::GAMEOVER;
}

// NumberNode::GetPathDistanceTravelled, for a follower already looked up.
float DistanceOf(const Following::PathFollower* follower) {
    // A missing follower counts as distance 0, so the walks need no null test of their own.
    return follower != nullptr ? follower->distanceTravelled : 0.0f;
}

Following::PathFollower* FollowerOf(const NumberNode* node) {
    return node != nullptr ? node->pathFollower.Get() : nullptr;
}

// The length of one step along the path in the state as it is now.
float StepLength() {
    // At a speed of 0.5 and a frame of 0.02 seconds a step is 0.01.
    return NodeManager::GetSpeed() * Engine::Time::DeltaTime();
}

// The step of the balls of one walk: worked out at the first ball that steps, and again after
// a ball has ended the knock-back, as the speed read at every step would be.
class WalkStep {
public:
    void Step(Following::PathFollower* follower, MoveType moveType) {
        if (follower == nullptr) return;
        if (!known) {
            length = StepLength();
            known = true;
        }
        // True means the state may have changed in mid-walk, so the next ball must not reuse the
        // length. After a switch from MOVEBACK to the idle phase of PREINSERTION, for instance,
        // the rest of the walk may have speed 0.
        if (follower->Follow(moveType, length)) known = false;
    }

private:
    float length = 0;
    bool known = false;
};

// Each ball steps, then pushes its neighbour ahead if it now touches it. Each ball and its
// follower are looked up once, as the walk reaches them.
template <class Ahead> void PushForward(NodeLink* element, WalkStep& step) {
    // The node and follower of the current link are carried along with it and replaced together at
    // the end of each round, so the three must stay in step.
    NumberNode* node = element->Value();
    Following::PathFollower* follower = FollowerOf(node);
    Ahead ahead(NodeManager::GetNodes());
    for (NodeLink* at = element;;) {
        ahead.Step(at);
        step.Step(follower, MoveType::FORWARD);
        NodeLink* next = at->Next();
        // The ball has moved by now; the last link, or one without a ball, just ends the push.
        if (next == nullptr || node == nullptr) return;
        NumberNode* nextNode = next->Value();
        if (nextNode == nullptr) return;
        Following::PathFollower* nextFollower = FollowerOf(nextNode);
        // The ball's distance is read after its step and the neighbour's before its own, so a ball
        // that has just closed a gap pushes in the same frame. A pushed ball moves the full step,
        // not merely out of contact, and the first gap leaves everything beyond it still.
        if (!NumberNode::DistancesTouch(DistanceOf(follower), DistanceOf(nextFollower))) return;
        at = next;
        node = nextNode;
        follower = nextFollower;
    }
}

// The idle/jump rhythm of PREINSERTION: while start balls remain the chain rolls on, pausing
// only in the frame that ends a jump phase; afterwards it moves in jump phases only.
void Creep(float deltaTime) {
    // Update counts the frozen time in other states too, but the frame step tests it only here, so
    // a freeze that runs out during a shot is lifted when the creep resumes. The flag is cleared
    // first, since the idle and move animations are held back while it is set.
    if (NodeManager::isForzen && NodeManager::cntForzenTime >= NodeManager::forzenTime) {
        NodeManager::ResetForezen();
        NodeManager::RemoveIces();
        NodeManager::SetAllNodesReplay();
    }
    // Dead balls go before anything moves, so they cannot push others. This call may also end the
    // game; GetSpeed then gives 0 and the move below has no effect.
    NodeManager::nodeDestroyer->DestroyDeadNodes();
    NodeManager::cntTime += deltaTime;
    if (NodeManager::isJump) {
        // Once the start balls are in, with the default times and frames of 0.06 seconds, the idle
        // phase ends on its second frame (0.12) without a move. The jump phase then moves on three
        // frames and ends on the fourth (0.24), so three frames in six move the chain.
        if (NodeManager::cntTime >= NodeManager::jumpTime) {
            NodeManager::ResetJump();
            return;
        }
    } else {
        if (NodeManager::cntTime >= NodeManager::idleTime) {
            // ResetJump would not do here, as it returns to the idle phase and its animation.
            NodeManager::cntTime = 0;
            NodeManager::isJump = true;
            NodeManager::SetAllNodesMove();
        }
        if (!NodeManager::isStartAmout) return;
    }
    // The freeze must be tested here, because GetSpeed still gives startSpeed for a frozen chain
    // in the idle phase while start balls remain.
    if (!NodeManager::isForzen) NodeManager::MoveNodesForward();
}

// Pulls the front back; true once the chain is closed again.
bool CloseUp() {
    // The step must come before isMoveBack is cleared: in EAT, COMBINE and Prop the speed is 0
    // without that flag. Clearing it lets the next frame act again.
    NodeManager::MoveNodesBack();
    if (!NodeManager::AllNodesTouch()) return false;
    NodeManager::isMoveBack = false;
    return true;
}

void KnockBack(float deltaTime) {
    NodeManager::MoveNodesBack();
    // A ball pushed back to the path's start has ended the knock-back already; counting this
    // frame would shorten the next one.
    if (GameStateManager::GetGameState() != GameState::MOVEBACK) return;
    NodeManager::backCntTime += deltaTime;
    if (NodeManager::backCntTime >= NodeManager::backTime) NodeManager::EndOfMoveBack();
}

} // namespace

void NodeManager::Init() {
    // When no destroyer is found the handle keeps its earlier value.
    if (Engine::GameObject* found = Engine::GameObject::FindWithTag(References::Tags::NODE_DESTROYER))
        nodeDestroyer = found->GetComponent<NodeDestroyer>();
    ResetJump();
}

void NodeManager::InitNode() {
    comboNum = 0;
    if (nodeDestroyer) nodeDestroyer->DestroyAllNodes();
    newlyInsertedNode.Reset();
    newlyPropNode.Reset();
}

void NodeManager::Update() {
    // This guard is what lets the steps below use nodeDestroyer without testing it.
    if (isSetting || !nodeDestroyer) return;
    const float deltaTime = Engine::Time::DeltaTime();
    const GameState state = GameStateManager::GetGameState();
    if (state != GameState::PAUSED && !IsOver(state)) {
        timeInt += deltaTime;
        if (timeInt >= 1) {
            // The surplus is dropped, not carried over: with frames of 0.3 seconds the judgement
            // comes every 1.2 seconds.
            timeInt = 0;
            JudgeWin();
        }
    }
    if (isForzen) cntForzenTime += deltaTime;

    // Read again: a win just judged has ended the play.
    switch (GameStateManager::GetGameState()) {
    case GameState::PREINSERTION:
        Creep(deltaTime);
        break;
    case GameState::SHOOTING:
        // Removal comes first for the same reason as in Creep: a dead ball must not pass the push
        // on.
        nodeDestroyer->DestroyDeadNodes();
        MoveNodesForward();
        break;
    case GameState::DISPERSING:
        DisperseNodes();
        break;
    case GameState::RESETTING:
        // The head pushes until its group has caught up with the balls ahead. An empty chain
        // counts as closed, so this state cannot hang on one.
        MoveNodesForward();
        if (AllNodesTouch()) GameStateManager::SwitchToPreInsertion();
        break;
    case GameState::EAT:
        if (!isMoveBack) {
            EatNodes();
        } else {
            CloseUp();
        }
        break;
    case GameState::COMBINE:
        if (!isMoveBack) {
            // CloseUp comes first in the condition because it does the moving. The second test
            // keeps a level already won or lost from being put back into play.
            CombineNodes();
        } else if (CloseUp() && !IsOver(GameStateManager::GetGameState())) {
            GameStateManager::SwitchToEat();
        }
        break;
    case GameState::MOVEBACK:
        KnockBack(deltaTime);
        break;
    case GameState::Prop:
        if (!isMoveBack) {
            // If the prop ball is gone the value passed is 0, which is not a prop value.
            HandlePropBall(newlyPropNode ? newlyPropNode->value : 0);
        } else if (CloseUp() && !IsOver(GameStateManager::GetGameState())) {
            GameStateManager::SwitchToPreInsertion();
            // A chain still frozen keeps its stopped animation; Creep replays it when the freeze
            // ends.
            if (!isForzen) SetAllNodesReplay();
        }
        break;
    case GameState::CHECKPOINT:
    case GameState::PAUSED:
    case GameState::WON:
    case GameState::GAMEOVER:
        break;
    default:
        Engine::Log::Error("An unexpected game state has been encountered!");
        break;
    }
}

void NodeManager::AddNode(NumberNode* node) {
    numberList.nodeLinkedList.AddFirst(node);
}

void NodeManager::RemoveNode(NumberNode* node) {
    numberList.nodeLinkedList.Remove(node);
}

float NodeManager::FirstNodeDistanceTravelled() {
    const NodeLink* first = GetNodes().First();
    return first != nullptr && first->Value() != nullptr ? first->Value()->GetPathDistanceTravelled() : 0.0f;
}

float NodeManager::LastNodeDistanceTravelled() {
    const NodeLink* last = GetNodes().Last();
    return last != nullptr && last->Value() != nullptr ? last->Value()->GetPathDistanceTravelled() : 0.0f;
}

int NodeManager::GetANodeNum() {
    // Kept from call to call, so that drawing a value allocates nothing.
    static std::vector<int> values;
    values.clear();
    for (const NumberNode* node : GetNodes()) {
        // Prop balls are left out so that the cannon is not handed a prop's value.
        if (node == nullptr || IsPropBall(node->value)) continue;
        if (std::find(values.begin(), values.end(), node->value) == values.end())
            values.push_back(node->value);
    }
    if (values.empty()) return 2;
    if (values.size() == 1) return values.front();
    // The upper bound is exclusive. Chain values 8, 2, 4, 2, 16 give the distinct values 2, 4, 8,
    // 16, so the index is 0 or 1 and the result 2 or 4. With two values the range is empty at 0
    // and the smaller one is taken. Drawing before the sort is harmless, since only the count
    // matters.
    const int at = Engine::Random::Gameplay().Range(0, static_cast<int>(values.size()) - 2);
    std::sort(values.begin(), values.end());
    return values[at];
}

float NodeManager::GetSpeed() {
    switch (GameStateManager::GetGameState()) {
    case GameState::PREINSERTION:
        // In a jump phase a freeze stops the chain even while start balls remain; otherwise those
        // balls decide between startSpeed and jumpSpeed.
        if (isJump) return isForzen ? 0 : (isStartAmout ? startSpeed : jumpSpeed);
        return isStartAmout ? startSpeed : 0;
    case GameState::SHOOTING:
        return isForzen ? 0 : travelSpeed;
    case GameState::DISPERSING:
        return disperseSpeed;
    case GameState::RESETTING:
        return resetSpeed;
    case GameState::EAT:
    case GameState::COMBINE:
    case GameState::Prop:
        // While the eating, combining or prop effect itself runs, the chain stands still; it has
        // speed only when a gap is being closed.
        return isMoveBack ? moveBackSpeed : 0;
    case GameState::MOVEBACK:
        return moveBackSpeed;
    default:
        // Paused, finished and checkpoint states end up here, so a stray move in them has length
        // 0.
        return 0;
    }
}

void NodeManager::MoveNodesForward() {
    MoveNode(MoveType::FORWARD, GetNodes().First());
}

void NodeManager::MoveNodesBack() {
    MoveNode(MoveType::BACKWARD, GetNodes().Last());
}

void NodeManager::MoveNode(MoveType moveType, NodeLink* element) {
    if (element == nullptr) return;
    WalkStep step;
    if (moveType == MoveType::FORWARD) {
        // Both variants move the balls identically; they differ only in the look-ahead object told
        // of each link.
        if (ChainLookAhead::Pays(GetNodes()))
            PushForward<ChainLookAhead>(element, step);
        else
            PushForward<NoLookAhead>(element, step);
        return;
    }
    // The group in contact behind `element` is fixed before any of it moves; it then steps
    // back from its head-most ball on.
    NodeLink* first = element;
    const NumberNode* firstNode = element->Value();
    if (firstNode != nullptr) {
        float firstDistance = DistanceOf(FollowerOf(firstNode));
        // If balls one unit apart touch, a chain at 1, 5, 6, 7 pulled from the ball at 7 gives the
        // group 5, 6, 7, and the ball at 1 stays. Testing contact while moving could lose a ball,
        // since the one just stepped would already have drawn away from its neighbour.
        for (NodeLink* previous = first->Previous(); previous != nullptr; previous = first->Previous()) {
            const NumberNode* previousNode = previous->Value();
            if (previousNode == nullptr) break;
            const float previousDistance = DistanceOf(FollowerOf(previousNode));
            if (!NumberNode::DistancesTouch(previousDistance, firstDistance)) break;
            first = previous;
            firstDistance = previousDistance;
        }
    }
    // The group was found by going back from the element, so going forward is sure to meet it
    // again and no end test is needed.
    for (NodeLink* at = first;; at = at->Next()) {
        step.Step(FollowerOf(at->Value()), MoveType::BACKWARD);
        if (at == element) return;
    }
}

bool NodeManager::AllNodesTouch() {
    const NodeLink* at = GetNodes().First();
    if (at == nullptr) return true;
    const NumberNode* node = at->Value();
    float distance = DistanceOf(FollowerOf(node));
    // Each distance is carried over to the next pair, so a ball is looked up once. A link without
    // a ball counts as a gap when it has a neighbour.
    for (const NodeLink* next = at->Next(); next != nullptr; next = next->Next()) {
        const NumberNode* nextNode = next->Value();
        if (node == nullptr || nextNode == nullptr) return false;
        const float nextDistance = DistanceOf(FollowerOf(nextNode));
        if (!NumberNode::DistancesTouch(distance, nextDistance)) return false;
        node = nextNode;
        distance = nextDistance;
    }
    return true;
}

void NodeManager::ResetJump() {
    cntTime = 0;
    isJump = false;
    SetAllNodesIdle();
}

// Only the flag and the timer change here; taking off the ice and restarting the animations is
// left to the caller, as Creep does.
void NodeManager::ResetForezen() {
    isForzen = false;
    cntForzenTime = 0;
}

void NodeManager::EndOfMoveBack() {
    // The counter must start at 0 for the next knock-back, or that one would be cut short.
    backCntTime = 0;
    GameStateManager::SwitchToPreInsertion();
}

void NodeManager::GetMoveBackSpeed() {
    switch (comboNum) {
    case 3:
        moveBackSpeed = movebackSpeed3;
        break;
    case 4:
        moveBackSpeed = movebackSpeed4;
        break;
    case 5:
        moveBackSpeed = movebackSpeed5;
        break;
    default:
        // The default serves both ends: counts up to 2 take the slowest setting's slot and counts
        // of 6 or more the last one, so a combo of 9 uses movebackSpeed6.
        moveBackSpeed = comboNum <= 2 ? movebackSpeed2 : movebackSpeed6;
        break;
    }
}

bool NodeManager::JudgeWin() {
    // One plain ball is enough to refuse the win, while leftover prop balls do not stand in its
    // way.
    for (const NumberNode* node : GetNodes())
        if (node != nullptr && !IsPropBall(node->value)) return false;
    LoadCellData* loader = LoadCellData::Instance();
    // An empty chain alone proves nothing, as more balls may still be due to enter.
    if (loader == nullptr || !loader->IsOutOfNum()) return false;
    Engine::Log::Warning("Win");
    // A level already won still answers true but is not switched a second time.
    if (GameStateManager::GetGameState() != GameState::WON) GameStateManager::SwitchToWon();
    return true;
}

void NodeManager::InsertAtPlaceOf(NodeLink* nodeInGutter, NumberNode* node) {
    NumberNode* touched = nodeInGutter != nullptr ? nodeInGutter->Value() : nullptr;
    if (touched == nullptr || node == nullptr) return;
    newlyInsertedNode = node;

    // Which side of the touched ball the shot lies on, in the floor plane, along the axis in
    // which the path runs more strongly there.
    const float distance = touched->GetPathDistanceTravelled();
    const Engine::PathCreator* path =
        touched->pathFollower ? touched->pathFollower->gutterPath.Get() : nullptr;
    // A touched ball without a path is treated as if its path ran along positive x, so a side can
    // still be chosen.
    const Engine::Vector3 direction =
        path != nullptr ? path->GetDirectionAtDistance(distance, Engine::EndOfPathInstruction::Loop)
                        : Engine::Vector3::Right();
    const Engine::Vector3 shot = node->transform->Position();
    const Engine::Vector3 at = touched->transform->Position();
    // For a direction of x -0.9 and z 0.3 the x axis decides. The path runs towards smaller x
    // there, so a shot at x 2 touching a ball at x 3 lies ahead of it. A tie goes to x.
    const bool alongX = std::abs(direction.x) >= std::abs(direction.z);
    const float pathward = alongX ? direction.x : direction.z;
    const float shotCoordinate = alongX ? shot.x : shot.z;
    const float touchedCoordinate = alongX ? at.x : at.z;
    const bool ahead = pathward > 0 ? shotCoordinate > touchedCoordinate : shotCoordinate < touchedCoordinate;

    const float inserted = distance + (ahead ? NumberNode::DIAMETER : -NumberNode::DIAMETER) / 2;
    // The link order must match the order of the distances, because contact is tested only between
    // neighbouring links. Ahead therefore means after the touched ball.
    if (ahead) {
        GetNodes().AddAfter(nodeInGutter, node);
    } else {
        GetNodes().AddBefore(nodeInGutter, node);
    }
    // Distance and position are set together, so the ball is on the path at its travelled distance
    // before it takes any step.
    if (node->pathFollower) node->pathFollower->SetDistanceTravelled(inserted);
    if (path != nullptr)
        node->transform->SetPosition(path->GetPointAtDistance(inserted, Engine::EndOfPathInstruction::Loop));
    node->SetState(NodeState::COMBIN);
    // A ball joining a frozen chain must stop like the rest.
    if (isForzen) node->ChangeAnima("Stop", false);
    GameStateManager::SwitchToDispersing();
}

void NodeManager::SetPropNode(NumberNode* node, int ballValue) {
    // The value and the ball are stored before the switch, so they are in place once the Prop
    // state is entered.
    shootBallValue = ballValue;
    newlyPropNode = node;
    GameStateManager::SwitchToProp();
}

void NodeManager::DestroyShotBall(Engine::GameObject* obj) {
    if (nodeDestroyer) nodeDestroyer->DestroyShotBall(obj);
}

void NodeManager::RemoveDeadNodes() {
    if (nodeDestroyer) nodeDestroyer->DestroyDeadNodes();
}

// A base value is itself an ordinary one: 4 gives false and 5 gives true. The check covers both
// the single and the double value of each prop kind.
bool NodeManager::IsPropBall(int ballNo) {
    switch (ballNo) {
    case forezenBallValue:
    case forezenBallValue2:
    case fireBallValue:
    case fireBallValue2:
    case lightingBallValue:
    case lightingBallValue2:
    case arrayBallValue:
    case arrayBallValue2:
    case bombBallValue:
    case bombBallValue2:
        return true;
    default:
        return false;
    }
}

void NodeManager::RemoveIces() {
    // Dead balls still waiting for removal keep their ice.
    for (NumberNode* node : GetNodes())
        if (node != nullptr && node->alive) node->RemoveIce();
}

void NodeManager::SetAllNodesAni(const std::string& name) {
    for (NumberNode* node : GetNodes())
        if (node != nullptr && node->alive) node->ChangeAnima(name, false);
}

void NodeManager::SetAllNodesIdle() {
    // This test keeps ResetJump from setting a frozen chain's animation going again.
    if (!isForzen) SetAllNodesAni("Idle");
}

void NodeManager::SetAllNodesMove() {
    if (!isForzen) SetAllNodesAni("Move");
}

void NodeManager::SetAllNodesStop() {
    Engine::Log::Info("SetAllNodesStop");
    // The freeze flag is not tested here, so the chain can be stopped whether the flag is already
    // set or not.
    SetAllNodesAni("Stop");
}

void NodeManager::SetAllNodesReplay() {
    Engine::Log::Info("SetAllNodesReplay");
    for (NumberNode* node : GetNodes())
        if (node != nullptr) node->ReplayAnima();
}

} // namespace Nodes
