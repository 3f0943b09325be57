/*
 * Keeps the level's tuning in fields and copies it group by group into NodeManager's static
 * settings. Data flows one way: a Reset method fills the fields and calls the matching Set method,
 * and Update later repeats the same Set methods. A lasting change therefore has to go into the
 * fields, since nothing is read back from NodeManager.
 */
#include "levels/SpeedAdjuster.h"

#include "chain/NodeManager.h"
#include "engine/core/Time.h"

using Nodes::NodeManager;

void SpeedAdjuster::Update() {
    time += Engine::Time::DeltaTime();
    // With frames of 0.25 seconds the fourth one brings time to 1.0 and already writes. Until
    // then, a value put straight into a field outside the Reset methods waits, except for the
    // speeds that Start writes.
    if (time < kEveryFrameAfter) return;
    SetSpeeds();
    SetPropNos();
    SetPropLevels();
    SetTimesAndDistance();
    SetBackwardTimes();
    SetBackwardSpeeds();
}

void SpeedAdjuster::SetSpeeds() {
    NodeManager::SetStartSpeed(startSpeed);
    NodeManager::SetTravelSpeed(travelSpeed);
    NodeManager::SetFlySpeed(flySpeed);
    NodeManager::SetDisperseSpeed(disperseSpeed);
    NodeManager::SetResetSpeed(resetSpeed);
}

// The jump speed travels with this group, so SetSpeeds and ResetSpeeds leave it alone.
void SpeedAdjuster::SetTimesAndDistance() {
    NodeManager::SetForzenTime(forzenTime);
    NodeManager::SetIdleTime(idleTime);
    NodeManager::SetJumpTime(jumpTime);
    NodeManager::SetJumpSpeed(jumpSpeed);
}

void SpeedAdjuster::SetBackwardTimes() {
    NodeManager::SetBackwardTime2(backTime2);
    NodeManager::SetBackwardTime3(backTime3);
    NodeManager::SetBackwardTime4(backTime4);
    NodeManager::SetBackwardTime5(backTime5);
    NodeManager::SetBackwardTime6(backTime6);
}

void SpeedAdjuster::SetBackwardSpeeds() {
    NodeManager::SetBackwardSpeed2(movebackSpeed2);
    NodeManager::SetBackwardSpeed3(movebackSpeed3);
    NodeManager::SetBackwardSpeed4(movebackSpeed4);
    NodeManager::SetBackwardSpeed5(movebackSpeed5);
    NodeManager::SetBackwardSpeed6(movebackSpeed6);
}

// PropGeneration takes its run lengths from the level table, not from these fields, so changing
// them here alone does not alter how many runs it wants.
void SpeedAdjuster::SetPropNos() {
    NodeManager::SetForezenNo(forezenNo);
    NodeManager::SetFireNo(fireNo);
    NodeManager::SetLightingNo(lightingNo);
    NodeManager::SetArrayNo(arrayNo);
    NodeManager::SetBombNo(bombNo);
}

void SpeedAdjuster::SetPropLevels() {
    NodeManager::SetStartForezenLevel(startFrozenLevel);
    NodeManager::SetStartFireLevel(startFireLevel);
    NodeManager::SetStartLightingLevel(startLightLevel);
    NodeManager::SetStartArrayLevel(startArrayLevel);
    NodeManager::SetStartBombLevel(startBombLevel);
}

// The arguments begin with start, then travel, while the fields are declared the other way round.
// All are floats, so a swapped pair compiles without complaint.
void SpeedAdjuster::ResetSpeeds(float start, float travel, float fly, float disperse, float moveback,
                                float reset) {
    startSpeed = start;
    travelSpeed = travel;
    flySpeed = fly;
    disperseSpeed = disperse;
    movebackSpeed = moveback;
    resetSpeed = reset;
    // The write must follow the assignments, because SetSpeeds reads the fields and would
    // otherwise send the previous level's values.
    SetSpeeds();
}

// The last parameter has a longer name so that it does not hide the field jumpSpeed, which would
// turn the assignment into a self-assignment.
void SpeedAdjuster::ResetTimesAndDistance(float forzen, float idle, float jump, float jumpSpeedValue) {
    forzenTime = forzen;
    idleTime = idle;
    jumpTime = jump;
    jumpSpeed = jumpSpeedValue;
    SetTimesAndDistance();
}

void SpeedAdjuster::ResetBackwardTimes(float time2, float time3, float time4, float time5, float time6) {
    backTime2 = time2;
    backTime3 = time3;
    backTime4 = time4;
    backTime5 = time5;
    backTime6 = time6;
    SetBackwardTimes();
}

// These five are separate from movebackSpeed, which ResetSpeeds stores.
void SpeedAdjuster::ResetBackwardSpeeds(float speed2, float speed3, float speed4, float speed5,
                                        float speed6) {
    movebackSpeed2 = speed2;
    movebackSpeed3 = speed3;
    movebackSpeed4 = speed4;
    movebackSpeed5 = speed5;
    movebackSpeed6 = speed6;
    SetBackwardSpeeds();
}

void SpeedAdjuster::ResetPropNos(int32_t forezen, int32_t fire, int32_t lighting, int32_t array,
                                 int32_t bomb) {
    forezenNo = forezen;
    fireNo = fire;
    lightingNo = lighting;
    arrayNo = array;
    bombNo = bomb;
    SetPropNos();
}

// Takes the same five integers in the same kind order as ResetPropNos, so mixing up the two calls
// would still compile.
void SpeedAdjuster::ResetStartPropLevel(int32_t forezen, int32_t fire, int32_t lighting, int32_t array,
                                        int32_t bomb) {
    startFrozenLevel = forezen;
    startFireLevel = fire;
    startLightLevel = lighting;
    startArrayLevel = array;
    startBombLevel = bomb;
    SetPropLevels();
}
