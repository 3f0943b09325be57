// The animation file reader: any file gives a controller or an error naming the file, never
// both and never neither.
#include "FuzzTarget.h"
#include "engine/animation/AnimatorFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Engine::AnimatorFile file = Engine::ReadAnimatorText(Fuzz::Text(data, size), "fuzz.json");
    Fuzz::Require((file.controller != nullptr) == file.error.empty());
    return 0;
}
