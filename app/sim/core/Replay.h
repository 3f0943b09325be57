#pragma once
// Replay files: what is needed to play a game again exactly, and checks that it went the same.
//
// A replay is JSON lines, written as the game goes and flushed line by line, so that a crash
// leaves what happened up to then:
//   {"replay":"plinkaroo","version":1,"build":"0.1+1a2b3c4","level":3,"seed":7,"step":0.01666,
//    "save":{...the save record at the start...}}
//   {"frame":12,"input":"finger_down","id":0,"x":540.0,"y":960.0}     every input event
//   {"frame":60,"check":{"chain":"…","balls":14,"cannon":"…","level":3,"state":0}}
//   {"frame":5400,"end":{...a check...},"result":"won"}
// A frame is counted from 1, the world's first tick; an input event of frame f is what the
// input source reported at the start of tick f, and a check of frame f is the state after
// that tick (StateDigest.h). Checks come every kCheckEvery frames and at the end.
#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/InputSource.h"
#include "sim/core/SimErrors.h"
#include "sim/core/StateDigest.h"

namespace Sim {

inline constexpr int kReplayVersion = 1;
inline constexpr int kCheckEvery = 60;

// A file that is not a replay this build can read: truncated, of another version, or with a
// bad field. A bad input, so exit status 2.
struct ReplayFileError : InputError {
    using InputError::InputError;
};

struct ReplayHeader {
    int version = kReplayVersion;
    std::string build; // the build that recorded it, for the record: the checks decide
    int level = 1;     // the player's level at the start
    uint64_t seed = 1; // of the game's random streams
    double step = 1.0 / 60;
    nlohmann::json save = nlohmann::json::object(); // the save record at the start
};

struct ReplayInputEvent {
    int frame = 0;
    Engine::InputEvent event;
};

struct ReplayCheck {
    int frame = 0;
    StateDigest digest;
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayInputEvent> inputs; // in order
    std::vector<ReplayCheck> checks;      // in order, the end's excluded
    ReplayCheck end;
    std::string result; // how the game ended, as the recorder named it ("won", "lost", …)
};

// This build's id: the project's version and the commit it was configured at.
std::string BuildId();

// The one place a replay's text becomes JSON. Throws ReplayFileError for a line that is not
// one JSON value.
nlohmann::json ParseReplayLine(std::string_view line, int lineNumber);

// Throws ReplayFileError, naming the file and the line.
Replay ReadReplay(const std::filesystem::path& file);
Replay ReadReplay(std::istream& in, const std::string& name);

// The lines of the format, for the recorder.
nlohmann::json ToJson(const ReplayHeader& header);
nlohmann::json ToJson(const ReplayInputEvent& input);
nlohmann::json CheckLine(const ReplayCheck& check);
nlohmann::json EndLine(const ReplayCheck& end, std::string_view result);

} // namespace Sim
