/*
 * Overwrites its object's tag on waking, replacing whatever tag it had.
 */
#include "fx/ScreenShake.h"

#include <string>

#include "core/References.h"
#include "engine/scene/GameObject.h"

namespace AnimationManagers {

void ScreenShake::Awake() {
    gameObject->tag = std::string(References::Tags::SCREENSHAKE);
}

} // namespace AnimationManagers
