/*
 * Reads the replay whole, plays it and words the verdict: a difference on err, agreement on out.
 * Nothing is caught here, so a ReplayFileError reaches the caller.
 */
#include "sim/core/ReplayCommand.h"

#include "sim/core/Replay.h"
#include "sim/core/ReplayPlayer.h"

namespace Sim {

int RunReplayCommand(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    const Replay replay = ReadReplay(file);
    const ReplayVerdict verdict = PlayReplay(replay);
    if (verdict.difference) {
        err << "plinkaroo-sim: " << file.string() << ": frame " << verdict.difference->frame
            << " differs: " << verdict.difference->what;
        // The builds are compared only after a difference, to help explain it; another build alone
        // does not fail a replay.
        if (replay.header.build != BuildId()) err << " (recorded by build " << replay.header.build << ")";
        err << "\n";
        return 1;
    }
    out << file.string() << ": the same game: " << verdict.checks << " checks over " << verdict.frames
        << " frames agree, " << replay.result << "\n";
    return 0;
}

} // namespace Sim
