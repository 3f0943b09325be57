// The replay reader: any file reads or gives a ReplayFileError, and what it accepts has a
// level the save can hold and frames in order.
#include "sim/core/Replay.h"
#include "FuzzTarget.h"
#include "frame/JsonData.h"

#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in{std::string(Fuzz::Text(data, size))};
    try {
        const Sim::Replay replay = Sim::ReadReplay(in, "fuzz.replay");
        Fuzz::Require(replay.header.level >= 1 && replay.header.level <= Frame::kMaxLevel);
        Fuzz::Require(replay.header.step > 0);
        int frame = 0;
        for (const Sim::ReplayInputEvent& input : replay.inputs) {
            Fuzz::Require(input.frame >= frame);
            frame = input.frame;
        }
    } catch (const Sim::ReplayFileError&) {
    }
    return 0;
}
