/*
 * Spreads games over forked worker processes and gathers their results in the parent. Workers draw
 * game indices from an atomic counter in shared memory, and each writes fixed-size rows into its
 * own pipe. The parent polls the pipes, rebuilds rows from whatever pieces arrive and files them
 * by index, so the order of finishing does not matter. End of stream on a pipe means its worker is
 * done. Failures are collected while the pipes drain, and are thrown after the workers have been
 * reaped.
 */
#include "sim/core/GamePool.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "sim/core/SimErrors.h"

namespace Sim {

namespace {

// What a worker sends back for one game: fixed-size and plain, written in one go (well under
// the pipe's atomic write size).
struct Row {
    // Rows cross the pipe as raw bytes, so each field must stay trivially copyable: a std::string
    // or a pointer would mean nothing in the parent. Both ends run the same program image, so the
    // layout agrees.
    int index = 0;
    int failed = 0; // then `error` holds the message
    int level = 0;
    int result = 0;
    int frames = 0;
    int shots = 0;
    int balls = 0;
    int maxCombo = 0;
    int propsMade = 0;
    int chainPeak = 0;
    float closestToDoor = 0;
    double seconds = 0;
    double wallMs = 0;
    char error[160] = {};
};

// A field added to Row has to be filled here and read back in ResultOf, or it arrives with its
// default.
Row RowOf(int index, const PlayResult& result) {
    Row row;
    row.index = index;
    row.level = result.level;
    row.result = static_cast<int>(result.result);
    row.frames = result.frames;
    row.shots = result.shots;
    row.balls = result.balls;
    row.maxCombo = result.maxCombo;
    row.propsMade = result.propsMade;
    row.chainPeak = result.chainPeak;
    row.closestToDoor = result.closestToDoor;
    row.seconds = result.seconds;
    row.wallMs = result.wallMs;
    return row;
}

PlayResult ResultOf(const Row& row, const PlayOptions& options) {
    PlayResult result;
    result.level = row.level;
    // The bot and seed are not sent: the parent still has the options and finds them by the row's
    // index.
    result.bot = options.bot;
    result.seed = options.seed;
    result.result = static_cast<Outcome>(row.result);
    result.frames = row.frames;
    result.shots = row.shots;
    result.balls = row.balls;
    result.maxCombo = row.maxCombo;
    result.propsMade = row.propsMade;
    result.chainPeak = row.chainPeak;
    result.closestToDoor = row.closestToDoor;
    result.seconds = row.seconds;
    result.wallMs = row.wallMs;
    return result;
}

bool WriteAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    // write may accept just part of the data, so the loop goes on from where it stopped.
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// The worker's life: games until the shared counter runs past the end.
[[noreturn]] void Work(const std::vector<PlayOptions>& games, std::atomic<int>& next, int fd) {
    for (;;) {
        // fetch_add hands each index to one worker. With 3 games and 2 workers the counter ends at
        // 5, as each worker draws one index past the end before it stops.
        const int index = next.fetch_add(1);
        if (index >= static_cast<int>(games.size())) break;
        Row row;
        try {
            row = RowOf(index, PlayLevel(games[static_cast<size_t>(index)]));
        } catch (const std::exception& error) {
            row.index = index;
            row.failed = 1;
            // A game that throws still sends a row, so the parent gets the message and the worker
            // goes on to the next game. Longer messages are cut to 159 characters and the null.
            std::snprintf(row.error, sizeof row.error, "%s", error.what());
        }
        if (!WriteAll(fd, &row, sizeof row)) break;
    }
    close(fd);
    // _exit skips the exit handlers and stdio buffers inherited from the parent, which are the
    // parent's to run and flush.
    _exit(0);
}

struct Worker {
    pid_t pid = -1;
    // The parent's read end of the pipe; -1 once the worker's stream has ended.
    int fd = -1;
    std::string pending; // bytes of a row not yet complete
};

} // namespace

std::vector<PlayResult> PlayGames(const std::vector<PlayOptions>& games, int jobs,
                                  const PoolProgress& progress) {
    std::vector<PlayResult> results(games.size());
    if (games.empty()) return results;
    // The early return above keeps the upper bound at 1 or more, as clamp needs, and no worker is
    // started beyond one per game.
    jobs = std::clamp(jobs, 1, static_cast<int>(games.size()));
    // The mapping must be shared: in ordinary memory each child would count on its own copy after
    // the fork, and each would play all the games.
    void* shared =
        mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) throw InternalError("cannot share the game counter between workers");
    auto* next = new (shared) std::atomic<int>(0);

    // Text still buffered at the fork would be copied into the children and could be printed more
    // than once.
    std::fflush(nullptr);
    std::vector<Worker> workers;
    for (int w = 0; w < jobs; ++w) {
        int fds[2];
        if (pipe(fds) != 0) throw InternalError("cannot open a pipe to a worker");
        const pid_t pid = fork();
        if (pid < 0) throw InternalError("cannot start a worker process");
        if (pid == 0) {
            close(fds[0]);
            // A child inherits the parent's read ends of the earlier workers' pipes. It drops them
            // so that the parent is the one reader of each.
            for (const Worker& other : workers)
                close(other.fd);
            Work(games, *next, fds[1]);
        }
        // The parent must close its write end, or read would never report end of stream and the
        // loop below would not finish. Doing it before the next fork also keeps later workers from
        // inheriting it.
        close(fds[1]);
        workers.push_back({pid, fds[0], {}});
    }

    std::string failure;
    int done = 0;
    std::vector<pollfd> watched;
    for (;;) {
        watched.clear();
        for (const Worker& worker : workers)
            if (worker.fd >= 0) watched.push_back({worker.fd, POLLIN, 0});
        if (watched.empty()) break;
        // A poll that fails, for instance because a signal interrupted it, is tried again with a
        // fresh list.
        if (poll(watched.data(), watched.size(), -1) < 0) continue;
        for (Worker& worker : workers) {
            if (worker.fd < 0) continue;
            const auto at = std::find_if(watched.begin(), watched.end(),
                                         [&](const pollfd& p) { return p.fd == worker.fd; });
            // A hang-up is reported although only POLLIN was asked for; the read below then
            // returns what is left, and finally 0.
            if (at == watched.end() || at->revents == 0) continue;
            char buffer[sizeof(Row) * 8];
            const ssize_t got = read(worker.fd, buffer, sizeof buffer);
            if (got <= 0) {
                close(worker.fd);
                worker.fd = -1;
                continue;
            }
            worker.pending.append(buffer, static_cast<size_t>(got));
            // Reads need not end on a row's edge. If one and a half rows arrive, the first is
            // taken out and the half waits in `pending` for the rest.
            while (worker.pending.size() >= sizeof(Row)) {
                Row row;
                std::memcpy(&row, worker.pending.data(), sizeof row);
                worker.pending.erase(0, sizeof row);
                const size_t index = static_cast<size_t>(row.index);
                if (row.failed) {
                    // The first message is kept, and the loop goes on so that the remaining
                    // workers can finish. A failed game still counts as done.
                    if (failure.empty()) failure = row.error;
                } else if (index < games.size()) {
                    results[index] = ResultOf(row, games[index]);
                }
                ++done;
                if (progress) progress(done, static_cast<int>(games.size()));
            }
        }
    }
    for (const Worker& worker : workers) {
        int status = 0;
        // The pipes are closed by now, so no worker can be stuck on a full pipe while the parent
        // waits for it here.
        waitpid(worker.pid, &status, 0);
        if (failure.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            failure = "a worker process died";
    }
    munmap(shared, sizeof(std::atomic<int>));
    if (!failure.empty()) throw InternalError("a game could not be played: " + failure);
    // Catches a worker that stopped early yet exited with 0, as Work does when it cannot write its
    // row.
    if (done != static_cast<int>(games.size()))
        throw InternalError("a worker process died before its games were done");
    return results;
}

} // namespace Sim
