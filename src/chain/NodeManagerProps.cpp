// Prop balls: what a shot that hits one sets off, frame by frame in the state Prop, and the
// prop lookups of the ball-order generator.
#include <algorithm>
#include <vector>

#include "chain/NodeManager.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "fx/FXMananger.h"
#include "fx/LightningController.h"

namespace Nodes {

using MathLists::NodeLink;

namespace {

constexpr float kIceDelay = 1.0f;
constexpr float kLightningTime = 2.0f;   // a lightning prop with something to strike
constexpr float kLightningStep = 0.1f;   // between two bolts, and added per struck ball
constexpr float kLightningHeight = 0.5f; // of the striking prop ball
constexpr float kFireTime = 3.8f;
constexpr float kFireCatchDelay = 0.5f; // until a burnt ball shows its fire
constexpr float kFireBurnAt = 2.3f;     // when the burnt balls take their new value
constexpr int kFireReach = 2;           // links on each side
constexpr int kNoBurntBall = 4096;      // the smallest burnt value before any is seen
constexpr int kLargestBurnValue = 2048;
constexpr float kBombTime = 0.1f;
constexpr int kBombReach = 3; // links on each side
constexpr float kArrayTime = 0.5f;
constexpr float kScatterTime = 0.5f;

// The plain balls among up to `reach` links towards the back and towards the front of `at`.
// A prop ball uses up its link but is left out.
std::vector<NumberNode*> PlainNeighbours(const NodeLink* at, int reach) {
    std::vector<NumberNode*> found;
    if (at == nullptr) return found;
    auto take = [&](const NodeLink* link) {
        NumberNode* node = link->Value();
        if (node != nullptr && !NodeManager::IsPropBall(node->value)) found.push_back(node);
    };
    const NodeLink* back = at->Previous();
    for (int step = 0; step < reach && back != nullptr; ++step, back = back->Previous())
        take(back);
    const NodeLink* front = at->Next();
    for (int step = 0; step < reach && front != nullptr; ++step, front = front->Next())
        take(front);
    return found;
}

std::vector<NumberNode*> PlainNeighboursOfProp(int reach) {
    NumberNode* prop = NodeManager::newlyPropNode.Get();
    return PlainNeighbours(prop != nullptr ? NodeManager::GetNodes().Find(prop) : nullptr, reach);
}

void Hide(NumberNode& node) {
    node.transform->SetLocalScale(Engine::Vector3::Zero());
}

// A bolt from the prop ball to a struck ball, drawn by the lightning controller of the scene.
void StrikeBolt(NumberNode& prop, NumberNode& target, float delay) {
    if (LightningController* lightning = LightningController::Instance())
        lightning->AddLightning(prop.gameObject, target.gameObject, delay);
}

// The first frame of every prop.
void BeginProp() {
    NodeManager::hasHandle = true;
    NodeManager::SetAllNodesStop();
    NodeManager::delayCnt = 0;
}

void FreezeChain() {
    if (FXMananger* effects = FXMananger::Instance()) effects->AddIceStart();
    for (NumberNode* node : NodeManager::GetNodes())
        if (node != nullptr && node->alive) node->AddIce(kIceDelay);
    NodeManager::delayTime = 0;
}

// Strikes every living ball of the shot's value, one bolt after another; the prop lasts a
// little longer for each, or ends at once when there is nothing to strike.
void Strike(NumberNode* prop) {
    NodeManager::delayTime = kLightningTime;
    float delay = 0;
    int struck = 0;
    for (NumberNode* node : NodeManager::GetNodes()) {
        if (node == nullptr || !node->alive || node->value != NodeManager::shootBallValue) continue;
        if (prop != nullptr) StrikeBolt(*prop, *node, delay);
        NodeManager::delayTime += kLightningStep;
        delay += kLightningStep;
        ++struck;
        node->dieLightning = true;
        node->Kill();
    }
    if (struck == 0) NodeManager::delayTime = 0;
}

// Late in the fire, the burnt balls take half of the smallest burnt value.
void Burn() {
    if (NodeManager::delayCnt < kFireBurnAt || NodeManager::isFireMini) return;
    NodeManager::isFireMini = true;
    if (NodeManager::mini > kLargestBurnValue) return;
    for (NumberNode* node : PlainNeighboursOfProp(kFireReach))
        node->NodeSetValue(NodeManager::mini);
}

// Once the prop's time is up, the prop ball leaves and the chain closes up.
void EndPropWhenDone() {
    NodeManager::delayCnt += Engine::Time::DeltaTime();
    if (NodeManager::delayCnt < NodeManager::delayTime) return;
    if (NumberNode* prop = NodeManager::newlyPropNode.Get()) prop->Kill();
    NodeManager::RemoveDeadNodes();
    NodeManager::isMoveBack = true;
    NodeManager::hasHandle = false;
}

} // namespace

void NodeManager::HandlePropBall(int ballNo) {
    NumberNode* prop = newlyPropNode.Get();
    switch (ballNo) {
    case forezenBallValue:
    case forezenBallValue2:
        isForzen = true;
        if (!hasHandle) {
            BeginProp();
            FreezeChain();
        }
        break;
    case lightingBallValue:
    case lightingBallValue2:
        if (prop != nullptr) {
            Engine::Vector3 position = prop->transform->Position();
            position.y = kLightningHeight;
            prop->transform->SetPosition(position);
        }
        if (!hasHandle) {
            BeginProp();
            Strike(prop);
        }
        break;
    case fireBallValue:
    case fireBallValue2:
        if (!hasHandle) {
            BeginProp();
            isFireMini = false;
            FireProp();
            delayTime = kFireTime;
        }
        Burn();
        break;
    case bombBallValue:
    case bombBallValue2:
        if (!hasHandle) {
            BeginProp();
            if (FXMananger* effects = FXMananger::Instance(); effects != nullptr && prop != nullptr)
                effects->AddBomb(prop->transform->Position());
            BombProp();
            delayTime = kBombTime;
        }
        break;
    case arrayBallValue:
    case arrayBallValue2:
        if (!hasHandle) {
            BeginProp();
            ArrayProp();
            delayTime = kArrayTime;
        }
        break;
    default:
        break;
    }
    EndPropWhenDone();
}

int NodeManager::GetPropBallValue(int type, bool isDouble) {
    switch (type) {
    case 0:
        return isDouble ? forezenBallNo2 : forezenBallNo;
    case 1:
        return isDouble ? fireBallNo2 : fireBallNo;
    case 2:
        return isDouble ? lightingBallNo2 : lightingBallNo;
    case 3:
        return isDouble ? arrayBallNo2 : arrayBallNo;
    default:
        return isDouble ? bombBallNo2 : bombBallNo;
    }
}

int NodeManager::GetPropBallFormValue(int type) {
    switch (type) {
    case 0:
        return forezenNo;
    case 1:
        return fireNo;
    case 2:
        return lightingNo;
    case 3:
        return arrayNo;
    default:
        return bombNo;
    }
}

void NodeManager::FireProp() {
    NumberNode* prop = newlyPropNode.Get();
    if (prop == nullptr) return;
    if (FXMananger* effects = FXMananger::Instance()) effects->AddFireStart(prop->transform->Position());
    int smallest = kNoBurntBall;
    for (NumberNode* node : PlainNeighboursOfProp(kFireReach)) {
        node->AddFire(kFireCatchDelay);
        smallest = std::min(smallest, node->value);
    }
    // The prop ball burns out silently.
    Hide(*prop);
    prop->HideFireFX();
    prop->dieBomb = false;
    prop->Kill();
    mini = smallest == 2 || smallest == kNoBurntBall ? smallest : smallest / 2;
}

void NodeManager::BombProp() {
    NumberNode* prop = newlyPropNode.Get();
    if (prop == nullptr) return;
    Hide(*prop);
    for (NumberNode* node : PlainNeighboursOfProp(kBombReach))
        node->Kill();
}

void NodeManager::ArrayProp() {
    if (NumberNode* prop = newlyPropNode.Get()) prop->Kill();
    RemoveDeadNodes();
    std::vector<int> values;
    for (const NumberNode* node : GetNodes())
        if (node != nullptr && node->alive) values.push_back(node->value);
    std::sort(values.begin(), values.end());
    MoveProp();
    // The front gets the smallest value, the back the largest.
    auto next = values.begin();
    for (NodeLink* link = GetNodes().Last(); link != nullptr && next != values.end();
         link = link->Previous()) {
        NumberNode* node = link->Value();
        if (node != nullptr && node->alive) node->NodeSetValue(*next++);
    }
}

void NodeManager::MoveProp() {
    std::vector<NumberNode*> nodes;
    std::vector<Engine::Vector3> positions;
    for (NumberNode* node : GetNodes()) {
        if (node == nullptr) continue;
        nodes.push_back(node);
        positions.push_back(node->transform->Position());
    }
    // Three balls in ten fly; the travelled distances stay, so each lands back on the path at
    // its next step.
    for (size_t i = 0; i < nodes.size(); ++i)
        if (Engine::Random::Cosmetic().Range(0, 10) <= 2)
            Engine::Tween::Move(nodes[i]->transform, positions[nodes.size() - 1 - i], kScatterTime);
}

} // namespace Nodes
