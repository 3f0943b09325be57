#pragma once
// The chain manager: owns the chain of balls and everything that moves it.
//
// Its frame step, driven by NodeManagerHandler, dispatches on the global game state: it creeps
// the chain forward in an idle/jump rhythm, rolls it while a shot is in flight, pulls the front
// back to close gaps, knocks the chain back after a combo, counts down a freeze and once a
// second judges whether the level is won.
//
// The settings and the running state are plain static fields (NodeManager::startSpeed = 3).
// They are references into one record that a fresh game (Engine::ResetAllStatics) puts back to
// its defaults; do not read them while statics are still being initialised.
#include <string>

#include "chain/MoveType.h"
#include "chain/NodeDestroyer.h"
#include "chain/NumberList.h"
#include "chain/NumberNode.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"

namespace Nodes {

// Every field of the chain manager with its default.
struct NodeManagerFields {
    // Settings; the level start replaces them.
    float startSpeed = 5;    // while the level's start balls are still entering
    float travelSpeed = 0.5; // while a shot is in flight
    float flySpeed = 10;     // of a shot ball
    float disperseSpeed = 2.5;
    float moveBackSpeed = 2; // of every backward move; derived from the combo count
    float resetSpeed = 2;
    float forzenTime = 3; // seconds a freeze lasts
    float idleTime = 0.1f;
    float jumpTime = 0.2f;
    float jumpSpeed = 2.5; // creep speed once all start balls have entered
    float backTime2 = 0.2f, backTime3 = 0.3f, backTime4 = 0.4f, backTime5 = 0.5f, backTime6 = 0.6f;
    float movebackSpeed2 = 2, movebackSpeed3 = 2.3f, movebackSpeed4 = 2.6f, movebackSpeed5 = 2.9f,
          movebackSpeed6 = 3.2f;
    // Balls eaten at once that make a frozen, fire, lightning, array or bomb prop.
    int forezenNo = 4, fireNo = 4, lightingNo = 4, arrayNo = 4, bombNo = 4;
    // First player level at which each prop can be made.
    int startFrozenLevel = 5, startFireLevel = 5, startLightLevel = 5, startArrayLevel = 5,
        startBombLevel = 5;

    // Running state.
    bool isSetting = false;   // the settings panel is open: the frame step rests
    bool isStartAmout = true; // start balls remain to be spawned (written by the spawner)
    Engine::Handle<NodeDestroyer> nodeDestroyer;
    Engine::Handle<NumberNode> newlyInsertedNode; // the ball inserted by the last shot
    Engine::Handle<NumberNode> newlyPropNode;     // the prop ball being handled
    bool isJump = false;                          // creep rhythm: jump phase, else idle phase
    float cntTime = 0;                            // seconds in the current creep phase
    bool isForzen = false;
    float cntForzenTime = 0;
    float backTime = 0; // length of the current knock-back
    float backCntTime = 0;
    bool isMoveBack = false; // the front is being pulled back to close a gap
    bool isEat = false;
    bool isCombine = false;
    int eatNum = 0;
    int comboNum = 0;
    float timeInt = 0; // seconds since the last win judgement
    // Prop handling.
    int shootBallValue = 0;
    float propTriggerTime = 0;
    int ballsValue = 0;
    int cnt = 0;
    float handleTime = 0;
    int mini = 0;
    bool hasHandle = false;
    bool isFireMini = false;
    float delayTime = 0;
    float delayCnt = 0;
    int nextBallValue = -1;
};

class NodeManager {
    static inline Engine::ResettableStatic<NodeManagerFields> fields;

public:
    NodeManager() = delete;

    // Ball values of the props: a base value plus one, for a single and a double base value.
    static constexpr int forezenBallNo = 2, forezenBallValue = 3, forezenBallNo2 = 64, forezenBallValue2 = 65;
    static constexpr int fireBallNo = 8, fireBallValue = 9, fireBallNo2 = 256, fireBallValue2 = 257;
    static constexpr int lightingBallNo = 4, lightingBallValue = 5, lightingBallNo2 = 128,
                         lightingBallValue2 = 129;
    static constexpr int arrayBallNo = 32, arrayBallValue = 33, arrayBallNo2 = 1024, arrayBallValue2 = 1025;
    static constexpr int bombBallNo = 16, bombBallValue = 17, bombBallNo2 = 512, bombBallValue2 = 513;

    // Settings (see NodeManagerFields).
    static inline float& startSpeed = fields->startSpeed;
    static inline float& travelSpeed = fields->travelSpeed;
    static inline float& flySpeed = fields->flySpeed;
    static inline float& disperseSpeed = fields->disperseSpeed;
    static inline float& moveBackSpeed = fields->moveBackSpeed;
    static inline float& resetSpeed = fields->resetSpeed;
    static inline float& forzenTime = fields->forzenTime;
    static inline float& idleTime = fields->idleTime;
    static inline float& jumpTime = fields->jumpTime;
    static inline float& jumpSpeed = fields->jumpSpeed;
    static inline float& backTime2 = fields->backTime2;
    static inline float& backTime3 = fields->backTime3;
    static inline float& backTime4 = fields->backTime4;
    static inline float& backTime5 = fields->backTime5;
    static inline float& backTime6 = fields->backTime6;
    static inline float& movebackSpeed2 = fields->movebackSpeed2;
    static inline float& movebackSpeed3 = fields->movebackSpeed3;
    static inline float& movebackSpeed4 = fields->movebackSpeed4;
    static inline float& movebackSpeed5 = fields->movebackSpeed5;
    static inline float& movebackSpeed6 = fields->movebackSpeed6;
    static inline int& forezenNo = fields->forezenNo;
    static inline int& fireNo = fields->fireNo;
    static inline int& lightingNo = fields->lightingNo;
    static inline int& arrayNo = fields->arrayNo;
    static inline int& bombNo = fields->bombNo;
    static inline int& startFrozenLevel = fields->startFrozenLevel;
    static inline int& startFireLevel = fields->startFireLevel;
    static inline int& startLightLevel = fields->startLightLevel;
    static inline int& startArrayLevel = fields->startArrayLevel;
    static inline int& startBombLevel = fields->startBombLevel;

    // Running state.
    static inline bool& isSetting = fields->isSetting;
    static inline bool& isStartAmout = fields->isStartAmout;
    // The chain: created once; a fresh game empties it.
    static MathLists::NumberList numberList;
    static inline Engine::Handle<NodeDestroyer>& nodeDestroyer = fields->nodeDestroyer;
    static inline Engine::Handle<NumberNode>& newlyInsertedNode = fields->newlyInsertedNode;
    static inline Engine::Handle<NumberNode>& newlyPropNode = fields->newlyPropNode;
    static inline bool& isJump = fields->isJump;
    static inline float& cntTime = fields->cntTime;
    static inline bool& isForzen = fields->isForzen;
    static inline float& cntForzenTime = fields->cntForzenTime;
    static inline float& backTime = fields->backTime;
    static inline float& backCntTime = fields->backCntTime;
    static inline bool& isMoveBack = fields->isMoveBack;
    static inline bool& isEat = fields->isEat;
    static inline bool& isCombine = fields->isCombine;
    static inline int& eatNum = fields->eatNum;
    static inline int& comboNum = fields->comboNum;
    static inline float& timeInt = fields->timeInt;
    static inline int& shootBallValue = fields->shootBallValue;
    static inline float& propTriggerTime = fields->propTriggerTime;
    static inline int& ballsValue = fields->ballsValue;
    static inline int& cnt = fields->cnt;
    static inline float& handleTime = fields->handleTime;
    static inline int& mini = fields->mini;
    static inline bool& hasHandle = fields->hasHandle;
    static inline bool& isFireMini = fields->isFireMini;
    static inline float& delayTime = fields->delayTime;
    static inline float& delayCnt = fields->delayCnt;

    // Finds the destroyer (tagged "NodeDestroyer") and resets the creep rhythm. Run once at
    // start and at every level start and end.
    static void Init();
    // Empties the chain (its balls destroyed) and forgets the inserted and prop balls and the
    // combo count.
    static void InitNode();
    // The chain's frame step.
    static void Update();

    static void AddNode(NumberNode* node); // at the head: the newest ball
    static void RemoveNode(NumberNode* node);
    static MathLists::NodeLinkedList& GetNodes() { return numberList.nodeLinkedList; }
    static bool Contains(const NumberNode* node) { return numberList.nodeLinkedList.Contains(node); }
    // Travelled distance of the head (newest) and the tail ball; 0 for an empty chain.
    static float FirstNodeDistanceTravelled();
    static float LastNodeDistanceTravelled();

    // A value for the cannon's next ball: one of the chain's plain values, never one of the two
    // largest while it holds three or more; 2 for a chain without plain balls.
    static int GetANodeNum();
    // The chain's speed in the current state; every path step reads it.
    static float GetSpeed();

    // Chain motion. Forward, the ball of `element` steps and pushes the balls in contact ahead
    // of it; backward, the group in contact behind it steps back, head-most ball first.
    static void MoveNodesForward(); // the head pushes
    static void MoveNodesBack();    // the tail pulls
    static void MoveNode(Follower::MoveType moveType, MathLists::NodeLink* element);
    // Whether every pair of neighbours touches; true for a chain of one ball or none.
    static bool AllNodesTouch();

    static void ResetJump();
    static void ResetForezen();
    static void EndOfMoveBack();
    // moveBackSpeed from the combo count.
    static void GetMoveBackSpeed();
    // Wins the level when no plain ball is left and every ball of the level has entered.
    // Without a level loader there is no level to win: false.
    static bool JudgeWin();

    // What a shot ball's contact with a chain ball starts. The shot goes into the chain half a
    // ball ahead of or behind the touched ball, and DISPERSING pushes its neighbours apart.
    static void InsertAtPlaceOf(MathLists::NodeLink* nodeInGutter, NumberNode* node);
    // A prop ball was hit by a shot of `ballValue`: its effect runs in the state Prop.
    static void SetPropNode(NumberNode* node, int ballValue);
    static void DestroyShotBall(Engine::GameObject* obj);
    // The destroyer takes the dead balls out of the chain; nothing without a destroyer.
    static void RemoveDeadNodes();

    static bool IsPropBall(int ballNo);
    // Thaws every living ball.
    static void RemoveIces();

    static void SetAllNodesAni(const std::string& name); // every living ball
    static void SetAllNodesIdle();                       // unless frozen
    static void SetAllNodesMove();                       // unless frozen
    static void SetAllNodesStop();
    static void SetAllNodesReplay(); // every ball, living or not, resumes its last animation

    static void SetStartSpeed(float value) { startSpeed = value; }
    static void SetTravelSpeed(float value) { travelSpeed = value; }
    static void SetFlySpeed(float value) { flySpeed = value; }
    static void SetDisperseSpeed(float value) { disperseSpeed = value; }
    static void SetMoveBackSpeed(float value) { moveBackSpeed = value; }
    static void SetResetSpeed(float value) { resetSpeed = value; }
    static void SetForzenTime(float value) { forzenTime = value; }
    static void SetIdleTime(float value) { idleTime = value; }
    static void SetJumpTime(float value) { jumpTime = value; }
    static void SetJumpSpeed(float value) { jumpSpeed = value; }
    static void SetBackwardTime2(float value) { backTime2 = value; }
    static void SetBackwardTime3(float value) { backTime3 = value; }
    static void SetBackwardTime4(float value) { backTime4 = value; }
    static void SetBackwardTime5(float value) { backTime5 = value; }
    static void SetBackwardTime6(float value) { backTime6 = value; }
    static void SetBackwardSpeed2(float value) { movebackSpeed2 = value; }
    static void SetBackwardSpeed3(float value) { movebackSpeed3 = value; }
    static void SetBackwardSpeed4(float value) { movebackSpeed4 = value; }
    static void SetBackwardSpeed5(float value) { movebackSpeed5 = value; }
    static void SetBackwardSpeed6(float value) { movebackSpeed6 = value; }
    static void SetForezenNo(int value) { forezenNo = value; }
    static void SetFireNo(int value) { fireNo = value; }
    static void SetLightingNo(int value) { lightingNo = value; }
    static void SetArrayNo(int value) { arrayNo = value; }
    static void SetBombNo(int value) { bombNo = value; }
    static void SetStartForezenLevel(int value) { startFrozenLevel = value; }
    static void SetStartFireLevel(int value) { startFireLevel = value; }
    static void SetStartLightingLevel(int value) { startLightLevel = value; }
    static void SetStartArrayLevel(int value) { startArrayLevel = value; }
    static void SetStartBombLevel(int value) { startBombLevel = value; }
    static int GetNextBallValue() { return fields->nextBallValue; }
    static void SetNextBallValue(int value) { fields->nextBallValue = value; }

    // A shot's phase, run by the frame step: DISPERSING pushes the inserted ball's neighbours
    // apart; EAT lets it eat every equal neighbour and grow, one step per closed-up chain;
    // COMBINE tries one combine with an equal neighbour, or ends the phase with the praise for
    // the combo count and, after two or more, a knock-back.
    static void DisperseNodes();
    static void OnDispersed();
    static void EatNodes();
    static void CombineNodes();
    // Seconds of knock-back after a combo of `combos`.
    static float GetBackwardTime(int combos);
    // The combo panel, once the combo count is above one.
    static void ShowComboUI();
    // The praise picture and sound for the combo count.
    static void PlaySoundAndFX();

    // Prop handling, one frame at a time in the state Prop: the first frame sets the prop's
    // effect off, later frames run it until its time is up; then the prop ball is removed and
    // the chain closes up.
    static void HandlePropBall(int ballNo);
    // The base value of a prop kind (frozen, fire, lightning, array, bomb), or its double base
    // value; any other kind counts as bomb.
    static int GetPropBallValue(int type, bool isDouble);
    // Balls that must be eaten at once to make a prop of this kind; any other kind counts as bomb.
    static int GetPropBallFormValue(int type);
    // The effects of the fire, bomb and array props on the chain around the prop ball.
    static void FireProp();
    static void BombProp();
    static void ArrayProp();
    // Sends a few ball models flying to the place mirrored from the chain's other end.
    static void MoveProp();
};

} // namespace Nodes
