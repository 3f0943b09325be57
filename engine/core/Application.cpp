/*
 * Keeps no settings of its own: each call looks up the current world afresh and reads or writes
 * the application state there, while a quit request goes through the world's own Quit.
 */
#include "engine/core/Application.h"

#include "engine/core/World.h"

namespace Engine::Application {

int TargetFrameRate() {
    return World::Current().application.targetFrameRate;
}
void SetTargetFrameRate(int framesPerSecond) {
    World::Current().application.targetFrameRate = framesPerSecond;
}
bool RunInBackground() {
    return World::Current().application.runInBackground;
}
void SetRunInBackground(bool run) {
    World::Current().application.runInBackground = run;
}
void Quit() {
    World::Current().Quit();
}
bool IsQuitRequested() {
    return World::Current().application.quitRequested;
}

} // namespace Engine::Application
