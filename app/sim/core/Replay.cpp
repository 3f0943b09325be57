#include "sim/core/Replay.h"

#include "engine/storage/JsonRead.h"
#include "frame/JsonData.h"

#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <utility>

namespace Sim {

namespace {

using Kind = Engine::InputEvent::Kind;

// Used in both directions: KindName looks up the name to write, Reader::Input the kind to read.
// Renaming an entry makes recordings that hold the old name unreadable, and a new Kind needs a row
// here.
constexpr std::array<std::pair<Kind, std::string_view>, 7> kKindNames{{
    {Kind::FingerDown, "finger_down"},
    {Kind::FingerMove, "finger_move"},
    {Kind::FingerUp, "finger_up"},
    {Kind::FingerCancel, "finger_cancel"},
    {Kind::PointerMove, "pointer_move"},
    {Kind::ButtonDown, "button_down"},
    {Kind::ButtonUp, "button_up"},
}};

std::string_view KindName(Kind kind) {
    for (const auto& [each, name] : kKindNames)
        if (each == kind) return name;
    return "finger_down";
}

// Reads the lines of one replay, with the file's name and the line's number for messages.
class Reader {
public:
    explicit Reader(std::string name) : name(std::move(name)) {}

    // Leaves by throwing, which is why callers need no return after it. While line is 0 the
    // message carries the file's name but no line number.
    [[noreturn]] void Fail(const std::string& what) const {
        throw ReplayFileError(
            name + ": not a replay: " + (line > 0 ? "line " + std::to_string(line) + ": " : "") + what);
    }

    // Counts blank lines too, so the numbers in messages match the file. Once ended is set, only
    // blank lines may follow.
    Replay Read(std::istream& in) {
        Replay replay;
        bool ended = false;
        int lastFrame = 0;
        for (std::string text; std::getline(in, text);) {
            ++line;
            if (text.empty()) continue;
            if (ended) Fail("a line after the end record");
            const nlohmann::json record = ParseReplayLine(text, line);
            if (!record.is_object()) Fail("not a JSON object");
            if (line == 1) {
                replay.header = Header(record);
                continue;
            }
            const int frame = Int(record, "frame");
            // Equal frames are allowed, as when frame 60 has two inputs and a check; only a step
            // back is refused. ReplayInput and ReplayChecker walk these lists with one forward
            // index and rely on the order.
            if (frame < lastFrame)
                Fail("frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame));
            lastFrame = frame;
            if (record.contains("input")) {
                replay.inputs.push_back({frame, Input(record)});
            } else if (record.contains("check")) {
                replay.checks.push_back({frame, Digest(record, "check")});
            } else if (record.contains("end")) {
                replay.end = {frame, Digest(record, "end")};
                replay.result = String(record, "result");
                ended = true;
            } else {
                Fail("neither an input, a check nor the end");
            }
        }
        // The failures below concern the whole file, so clearing line keeps a line number out of
        // their messages.
        line = 0;
        // Header never accepts an empty build, so an empty one here means that no header was read.
        if (replay.header.build.empty()) Fail("empty file");
        if (!ended) Fail("no end record: the file is truncated");
        return replay;
    }

private:
    ReplayHeader Header(const nlohmann::json& record) const {
        if (!record.contains("replay") || record["replay"] != "plinkaroo")
            Fail("the first line is not a replay's");
        ReplayHeader header;
        // The version is judged before the fields after it, so a file of another version is
        // reported as that and not as a bad field.
        header.version = Int(record, "version");
        if (header.version != kReplayVersion)
            Fail("version " + std::to_string(header.version) + ", this build reads version " +
                 std::to_string(kReplayVersion));
        header.build = String(record, "build");
        if (header.build.empty()) Fail("bad field 'build'");
        header.level = Int(record, "level");
        if (header.level < 1 || header.level > Frame::kMaxLevel) Fail("bad field 'level'");
        const nlohmann::json& seed = Field(record, "seed");
        if (!seed.is_number_unsigned()) Fail("bad field 'seed'");
        header.seed = seed.get<uint64_t>();
        const nlohmann::json& step = Field(record, "step");
        // A step of at least a ten-thousandth of a second: smaller ones overflow the frame count.
        if (!step.is_number() || !(step.get<double>() >= 1e-4 && step.get<double>() <= 1))
            Fail("bad field 'step'");
        header.step = step.get<double>();
        header.save = Field(record, "save");
        if (!header.save.is_object()) Fail("bad field 'save'");
        return header;
    }

    Engine::InputEvent Input(const nlohmann::json& record) const {
        const std::string kind = String(record, "input");
        for (const auto& [each, name] : kKindNames) {
            if (name != kind) continue;
            Engine::InputEvent event{each, Int(record, "id"), {Number(record, "x"), Number(record, "y")}};
            return event;
        }
        Fail("bad field 'input': '" + kind + "'");
    }

    // A missing key fails in Field, outside the try. A digest with missing or wrongly typed parts
    // makes DigestFromJson throw a JSON exception, which becomes a message with file and line.
    StateDigest Digest(const nlohmann::json& record, const char* key) const {
        const nlohmann::json& digest = Field(record, key);
        try {
            return DigestFromJson(digest);
        } catch (const nlohmann::json::exception&) {
            Fail(std::string("bad field '") + key + "'");
        }
    }

    const nlohmann::json& Field(const nlohmann::json& record, const char* key) const {
        const auto at = record.find(key);
        if (at == record.end()) Fail(std::string("no field '") + key + "'");
        return *at;
    }
    int Int(const nlohmann::json& record, const char* key) const {
        const nlohmann::json& value = Field(record, key);
        // Unsigned values are compared as uint64_t first: 18446744073709551615 read as int64_t
        // would become -1 and pass. So 2147483647 fits, 2147483648 does not, and 12.0 fails
        // because it is stored as a floating-point number.
        const bool fits =
            value.is_number_unsigned()
                ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                : value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                      value.get<int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) Fail(std::string("bad field '") + key + "'");
        return value.get<int>();
    }
    float Number(const nlohmann::json& record, const char* key) const {
        const nlohmann::json& value = Field(record, key);
        // Written as a negated <= so that a NaN would fail as well; 1e39 fails because the largest
        // float is about 3.4e38.
        if (!value.is_number() || !(std::abs(value.get<double>()) <= std::numeric_limits<float>::max()))
            Fail(std::string("bad field '") + key + "'");
        return value.get<float>();
    }
    std::string String(const nlohmann::json& record, const char* key) const {
        const nlohmann::json& value = Field(record, key);
        if (!value.is_string()) Fail(std::string("bad field '") + key + "'");
        return value.get<std::string>();
    }

    std::string name;
    int line = 0;
};

} // namespace

std::string BuildId() {
#ifdef PLINKAROO_BUILD_ID
    return PLINKAROO_BUILD_ID;
#else
    return "unknown";
#endif
}

nlohmann::json ParseReplayLine(std::string_view line, int lineNumber) {
    Engine::JsonRead::Parsed parsed = Engine::JsonRead::Parse(line);
    // The comparison needs JsonRead's exact wording to give the message about a cut line; other
    // errors follow the line number as they are.
    if (!parsed.Ok())
        throw ReplayFileError(
            "line " + std::to_string(lineNumber) +
            (parsed.error == "is not JSON" ? " is cut short or not JSON" : " " + parsed.error));
    return std::move(parsed.value);
}

Replay ReadReplay(std::istream& in, const std::string& name) {
    try {
        return Reader(name).Read(in);
    } catch (const ReplayFileError& error) {
        const std::string what = error.what();
        if (what.rfind(name + ": ", 0) == 0) throw;
        throw ReplayFileError(name + ": not a replay: " + what);
    }
}

Replay ReadReplay(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw ReplayFileError(file.string() + ": cannot be read");
    return ReadReplay(in, file.string());
}

nlohmann::json ToJson(const ReplayHeader& header) {
    return {{"replay", "plinkaroo"}, {"version", header.version}, {"build", header.build},
            {"level", header.level}, {"seed", header.seed},       {"step", header.step},
            {"save", header.save}};
}

// The float coordinates widen to double without loss and are dumped with enough digits to read
// back as the same floats, so a replayed tap lands exactly where it was recorded.
nlohmann::json ToJson(const ReplayInputEvent& input) {
    return {{"frame", input.frame},
            {"input", std::string(KindName(input.event.kind))},
            {"id", input.event.id},
            {"x", input.event.position.x},
            {"y", input.event.position.y}};
}

nlohmann::json CheckLine(const ReplayCheck& check) {
    return {{"frame", check.frame}, {"check", ToJson(check.digest)}};
}

nlohmann::json EndLine(const ReplayCheck& end, std::string_view result) {
    return {{"frame", end.frame}, {"end", ToJson(end.digest)}, {"result", std::string(result)}};
}

} // namespace Sim
