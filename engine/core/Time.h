#pragma once
// Frame time of the current world.
namespace Engine {

struct TimeState {
    float deltaTime = 0;         // scaled seconds of this frame
    float unscaledDeltaTime = 0; // real seconds of this frame
    float timeScale = 1;
    double time = 0; // scaled seconds since the world began
    double unscaledTime = 0;
    int frameCount = 0;
    // The longest frame the game logic is shown, so a stall does not jump the play.
    float maximumDeltaTime = 1.0f / 3.0f;
};

// Reads and sets the time of the current world.
namespace Time {
float DeltaTime();
float UnscaledDeltaTime();
float TimeScale();
void SetTimeScale(float scale);
double Now();
double UnscaledNow();
int FrameCount();
} // namespace Time

} // namespace Engine
