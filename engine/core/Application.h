#pragma once
// Application settings that the game sets and the hosts honour.
namespace Engine {

struct ApplicationState {
    int targetFrameRate = -1; // -1: the host's own pace
    bool runInBackground = false;
    bool quitRequested = false;
};

namespace Application {
int TargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);
bool RunInBackground();
void SetRunInBackground(bool run);
// Asks the host to end the run after this frame.
void Quit();
bool IsQuitRequested();
} // namespace Application

} // namespace Engine
