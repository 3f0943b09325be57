/*
 * Writes a game's replay while passing its input through. The constructor writes the header, Poll
 * advances the frame and writes that frame's events, and FrameEnded and Finish add state digests
 * under the same number. So Poll must run once per tick, before FrameEnded.
 */
#include "sim/core/ReplayRecorder.h"

#include <utility>

#include "frame/GameData.h"
#include "sim/core/Replay.h"

namespace Sim {

ReplayRecorder::ReplayRecorder(const std::filesystem::path& file, const ReplayStart& start,
                               std::shared_ptr<InputSource> source)
    : out(file, std::ios::trunc), file(file), source(std::move(source)) {
    if (!out) throw InputError("cannot write the replay " + file.string());
    ReplayHeader header;
    header.build = BuildId();
    header.level = start.level;
    header.seed = start.seed;
    header.step = start.step;
    header.save = nlohmann::json::parse(Frame::ToJsonText(Frame::GameData::Instance()->JsonData));
    Write(ToJson(header));
}

void ReplayRecorder::Poll(std::vector<Engine::InputEvent>& events) {
    ++frame;
    // The vector may already hold events, so only those the source appends from here on are
    // recorded.
    const size_t first = events.size();
    if (source) source->Poll(events);
    // Events still reach the game after Finish; only the writing stops.
    if (finished) return;
    for (size_t i = first; i < events.size(); ++i)
        Write(ToJson(ReplayInputEvent{frame, events[i]}));
}

void ReplayRecorder::FrameEnded() {
    if (!finished && frame % kCheckEvery == 0) Write(CheckLine({frame, DigestState()}));
}

void ReplayRecorder::Finish(std::string_view result) {
    if (finished) return;
    Write(EndLine({frame, DigestState()}, result));
    finished = true;
}

void ReplayRecorder::Write(const nlohmann::json& line) {
    out << line.dump() << '\n';
    out.flush();
    if (!out) throw InputError("cannot write the replay " + file.string());
}

} // namespace Sim
