/*
 * Undoes the log switch-off from GameManager::Start after resetting the statics.
 */
#include "core/GameReset.h"

#include "engine/core/Log.h"
#include "engine/core/Statics.h"

void ResetGame() {
    Engine::ResetAllStatics();
    Engine::Log::SetEnabled(true);
}
