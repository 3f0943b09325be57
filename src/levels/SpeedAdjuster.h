#pragma once
// The tuning relay: holds a level's tuning and writes it into the chain manager's settings of
// the same names.
//
// The level start hands each group over with a Reset... call, which stores the values and
// writes the group at once. The relay writes the speeds again at its first frame, and from one
// second after it started it writes every group in every frame, so a setting changed by any
// other means lasts at most until the next frame. The chain manager's moveBackSpeed, which
// follows the combo count, is stored here but never written.
#include <cstdint>

#include "core/SceneInstance.h"
#include "engine/scene/Component.h"

class SpeedAdjuster : public Engine::Behaviour<SpeedAdjuster> {
public:
    // Seconds after which the relay writes every group in every frame.
    static constexpr float kEveryFrameAfter = 1.0f;

    float travelSpeed = 0.5f;
    float startSpeed = 2;
    float flySpeed = 10;
    float disperseSpeed = 2;
    float movebackSpeed = 2;
    float resetSpeed = 2.5f;
    float idleTime = 0.1f;
    float jumpTime = 0.2f;
    float jumpSpeed = 0.55f;
    float forzenTime = 3;
    float backTime2 = 0.2f, backTime3 = 0.3f, backTime4 = 0.4f, backTime5 = 0.5f, backTime6 = 0.6f;
    float movebackSpeed2 = 2, movebackSpeed3 = 2.3f, movebackSpeed4 = 2.6f, movebackSpeed5 = 2.9f,
          movebackSpeed6 = 3.2f;
    // Run lengths and start levels by prop kind: frozen, fire, lightning, array, bomb.
    int32_t forezenNo = 4, fireNo = 4, lightingNo = 4, arrayNo = 4, bombNo = 4;
    int32_t startFrozenLevel = 5, startFireLevel = 5, startLightLevel = 5, startArrayLevel = 5,
            startBombLevel = 5;
    float time = 0; // seconds since the relay started; never reset

    // The single relay: the first one created.
    static SpeedAdjuster* Instance() { return instance.Get(); }

    void Awake() override { instance.Claim(this); }
    void Start() override { SetSpeeds(); }
    void Update() override;

    // Write one group into the chain manager.
    void SetSpeeds();
    void SetTimesAndDistance();
    void SetBackwardTimes();
    void SetBackwardSpeeds();
    void SetPropNos();
    void SetPropLevels();

    // Store one group, then write it.
    void ResetSpeeds(float start, float travel, float fly, float disperse, float moveback, float reset);
    void ResetTimesAndDistance(float forzen, float idle, float jump, float jumpSpeedValue);
    void ResetBackwardTimes(float time2, float time3, float time4, float time5, float time6);
    void ResetBackwardSpeeds(float speed2, float speed3, float speed4, float speed5, float speed6);
    void ResetPropNos(int32_t forezen, int32_t fire, int32_t lighting, int32_t array, int32_t bomb);
    void ResetStartPropLevel(int32_t forezen, int32_t fire, int32_t lighting, int32_t array, int32_t bomb);

private:
    static inline SceneInstance<SpeedAdjuster> instance;
};
