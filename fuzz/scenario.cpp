// The scenario reader: any file reads or gives an InputError, and what it accepts holds only
// values a ball can hold and a touch inside the chain.
#include "FuzzTarget.h"
#include "engine/storage/JsonRead.h"
#include "frame/JsonData.h"
#include "levels/CellData.h"
#include "sim/core/ScenarioCommand.h"
#include "sim/core/SimErrors.h"

#include <bit>

namespace {

bool Holdable(int value) {
    return value >= 2 && value <= 65536 &&
           (std::has_single_bit(static_cast<unsigned>(value)) ||
            std::has_single_bit(static_cast<unsigned>(value - 1)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Engine::JsonRead::Parsed parsed = Engine::JsonRead::Parse(Fuzz::Text(data, size));
    if (!parsed.Ok()) return 0;
    try {
        const Scenarios::ChainScenario scenario = Sim::ReadScenario(parsed.value, "fuzz.json");
        Fuzz::Require(!scenario.chain.empty() && scenario.chain.size() <= CellData::kMaxLevelBalls);
        for (int value : scenario.chain)
            Fuzz::Require(Holdable(value));
        Fuzz::Require(Holdable(scenario.shot.value));
        Fuzz::Require(scenario.shot.touch >= 0 &&
                      scenario.shot.touch < static_cast<int>(scenario.chain.size()));
        Fuzz::Require(!scenario.level || (*scenario.level >= 1 && *scenario.level <= Frame::kMaxLevel));
    } catch (const Sim::InputError&) {
    }
    return 0;
}
