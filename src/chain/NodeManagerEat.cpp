// A shot's phase once the shot is in the chain: dispersal, eating, combining, the combo count
// and its praise.
#include <string_view>

#include "chain/NodeManager.h"
#include "core/Constant.h"
#include "core/GameStateManager.h"
#include "frame/GameData.h"
#include "frame/SoundManager.h"
#include "ui/CanvasManager.h"

namespace Nodes {

using MathLists::NodeLink;
using States::Game::GameState;
using States::Game::GameStateManager;

namespace {

// A ball grown this large leaves the chain.
constexpr int kDyingValue = 2048;

bool IsOver() {
    const GameState state = GameStateManager::GetGameState();
    return state == GameState::WON || state == GameState::GAMEOVER;
}

// The eater's place in the chain, or null when there is no eater or it is not in the chain.
NodeLink* EaterLink() {
    NumberNode* eater = NodeManager::newlyInsertedNode.Get();
    return eater != nullptr ? NodeManager::GetNodes().Find(eater) : nullptr;
}

// Whether the eater may eat or combine with the ball of `link`: a living ball of its own value
// that is not a prop value. (A ball eaten is taken out at once; one still lying dead in the
// chain is not eaten twice.)
bool IsFood(const NodeLink* link, int eaterValue) {
    return link != nullptr && link->Value() != nullptr && link->Value()->alive &&
           link->Value()->value == eaterValue && !NodeManager::IsPropBall(eaterValue);
}

void Eat(NumberNode& food) {
    NodeManager::eatNum += 1;
    food.Kill();
    NodeManager::RemoveDeadNodes();
    NodeManager::isMoveBack = true;
    NodeManager::isEat = true;
}

int StartPropLevel(int kind) {
    switch (kind) {
    case 0:
        return NodeManager::startFrozenLevel;
    case 1:
        return NodeManager::startFireLevel;
    case 2:
        return NodeManager::startLightLevel;
    case 3:
        return NodeManager::startArrayLevel;
    default:
        return NodeManager::startBombLevel;
    }
}

// The prop kind whose single or double base value `value` is, or -1.
int PropKindOfBase(int value) {
    for (int kind = 0; kind < 5; ++kind)
        if (NodeManager::GetPropBallValue(kind, false) == value ||
            NodeManager::GetPropBallValue(kind, true) == value)
            return kind;
    return -1;
}

// The eater's value after a successful eat step: the prop of its base value when enough balls
// were eaten at a high enough player level, otherwise double.
int GrownValue(int value) {
    const int kind = PropKindOfBase(value);
    const int playerLevel = Frame::GameData::Instance()->JsonData.PlayerData.level;
    if (kind >= 0 && NodeManager::eatNum >= NodeManager::GetPropBallFormValue(kind) &&
        playerLevel >= StartPropLevel(kind))
        return value + 1;
    return value * 2;
}

void Grow(NumberNode& eater, int value) {
    eater.value = value;
    if (value >= kDyingValue) eater.alive = false;
    eater.SetColorToValue();
}

// A successful eat or combine step raises the combo.
void CountCombo() {
    NodeManager::comboNum += 1;
    NodeManager::GetMoveBackSpeed();
    NodeManager::ShowComboUI();
}

std::string_view PraiseSound(int combos) {
    switch (combos) {
    case 2:
        return Constant::sound.Sound_Wow;
    case 3:
        return Constant::sound.Sound_Good;
    case 4:
        return Constant::sound.Sound_Great;
    case 5:
        return Constant::sound.Sound_Excellent;
    case 6:
        return Constant::sound.Sound_Unbeliveable;
    default:
        return combos >= 7 ? Constant::sound.Sound_Amazing : std::string_view();
    }
}

// Ends a shot's phase: the praise, then a knock-back after a combo of two or more.
void EndPhase() {
    NodeManager::isMoveBack = false;
    NodeManager::newlyInsertedNode.Reset();
    NodeManager::eatNum = 0;
    NodeManager::PlaySoundAndFX();
    if (!IsOver()) {
        if (NodeManager::comboNum >= 2) {
            NodeManager::backTime =
                NodeManager::isForzen ? 0 : NodeManager::GetBackwardTime(NodeManager::comboNum);
            GameStateManager::SwitchToMoveBack();
        } else {
            GameStateManager::SwitchToPreInsertion();
        }
    }
    NodeManager::comboNum = 0;
}

} // namespace

void NodeManager::DisperseNodes() {
    NodeLink* eater = EaterLink();
    bool moved = false;
    if (eater != nullptr) {
        const NumberNode* node = eater->Value();
        if (NodeLink* next = eater->Next(); next != nullptr && node->IsTouching(next->Value())) {
            MoveNode(Follower::MoveType::FORWARD, next);
            moved = true;
        }
        if (NodeLink* previous = eater->Previous();
            previous != nullptr && node->IsTouching(previous->Value())) {
            MoveNode(Follower::MoveType::BACKWARD, previous);
            moved = true;
        }
    }
    // A lost eater has nothing to make room for; the eat step then ends the phase.
    if (!moved) OnDispersed();
}

void NodeManager::OnDispersed() {
    if (isForzen && newlyInsertedNode) newlyInsertedNode->AddIce(0.01f);
    RemoveDeadNodes();
    isCombine = false;
    isMoveBack = false;
    GameStateManager::SwitchToEat();
}

void NodeManager::EatNodes() {
    isEat = false;
    NodeLink* link = EaterLink();
    if (link == nullptr) {
        eatNum = 0;
        isMoveBack = false;
        GameStateManager::SwitchToPreInsertion();
        return;
    }
    NumberNode& eater = *link->Value();
    const int value = eater.value;
    // Each removal closes the list up, so the next neighbour is looked up afresh; a dead eater
    // removed along with its food ends the eating.
    while (link != nullptr && IsFood(link->Previous(), value)) {
        Eat(*link->Previous()->Value());
        link = GetNodes().Find(&eater);
    }
    while (link != nullptr && IsFood(link->Next(), value)) {
        Eat(*link->Next()->Value());
        link = GetNodes().Find(&eater);
    }
    if (!isEat) {
        if (!IsOver()) GameStateManager::SwitchToCombine();
        return;
    }

    isEat = false;
    Grow(eater, GrownValue(value));
    eatNum = 0;
    CountCombo();
    if (JudgeWin()) return;
    // The front is pulled back first; then the grown eater eats again.
    if (!IsOver()) GameStateManager::SwitchToEat();
}

void NodeManager::CombineNodes() {
    isCombine = false;
    NodeLink* link = EaterLink();
    if (link == nullptr) {
        eatNum = 0;
        isMoveBack = false;
        if (!IsOver()) GameStateManager::SwitchToPreInsertion();
        return;
    }
    NumberNode& eater = *link->Value();
    NodeLink* next = link->Next();
    NodeLink* previous = link->Previous();

    if (IsFood(previous, eater.value)) {
        // Behind: the eater takes the ball's place and doubles.
        previous->Value()->Kill();
        RemoveDeadNodes();
        isMoveBack = true;
        Grow(eater, eater.value * 2);
        isCombine = true;
        eatNum += 1;
    } else if (IsFood(next, eater.value)) {
        // Ahead: both balls leave the chain.
        next->Value()->Kill();
        eater.Kill();
        RemoveDeadNodes();
        isMoveBack = true;
        isCombine = true;
        eatNum += 1;
    }

    if (isCombine) {
        CountCombo();
        JudgeWin();
        return;
    }
    EndPhase();
}

float NodeManager::GetBackwardTime(int combos) {
    switch (combos) {
    case 2:
        return backTime2;
    case 3:
        return backTime3;
    case 4:
        return backTime4;
    case 5:
        return backTime5;
    default:
        return combos >= 6 ? backTime6 : 0;
    }
}

void NodeManager::ShowComboUI() {
    if (comboNum <= 1) return;
    if (CanvasManager* canvas = CanvasManager::Instance()) {
        canvas->SetComboPanel(true);
        canvas->SetComboLevel(comboNum + 1);
    }
}

void NodeManager::PlaySoundAndFX() {
    if (CanvasManager* canvas = CanvasManager::Instance()) {
        canvas->SetComboPanel(false);
        canvas->SetPromote(comboNum);
    }
    const std::string_view sound = PraiseSound(comboNum);
    if (sound.empty()) return;
    if (Frame::SoundManager* sounds = Frame::SoundManager::Instance())
        sounds->PlayOnce(sound, 1, false, nullptr, false, false);
}

} // namespace Nodes
