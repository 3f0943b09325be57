/*
 * Reads and sets the clock of the newest world, looked up again on each call, so the answers
 * change when another world becomes current.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace Engine::Time {

float DeltaTime() {
    return World::Current().time.deltaTime;
}
float UnscaledDeltaTime() {
    return World::Current().time.unscaledDeltaTime;
}
float TimeScale() {
    return World::Current().time.timeScale;
}
// A negative scale becomes 0, which stops scaled time.
void SetTimeScale(float scale) {
    World::Current().time.timeScale = scale < 0 ? 0 : scale;
}
double Now() {
    return World::Current().time.time;
}
double UnscaledNow() {
    return World::Current().time.unscaledTime;
}
int FrameCount() {
    return World::Current().time.frameCount;
}

} // namespace Engine::Time
