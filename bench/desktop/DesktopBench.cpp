// The desktop game's costs, in one window of one size, with the renderer SDL picks (run it
// under Xvfb: xvfb-run -s '-screen 0 1080x1920x24' build/release/bench/desktop/plinkaroo_desktop_bench):
//
//   EmptyFrame       clear and present: what a frame costs before the game draws anything;
//   FullFrame        one frame of a level with about 100 balls on the path while a bot
//                    shoots into it (eats, bursts, praise): the step, the drawing, the present;
//   FullFrameDraw    the drawing alone of those frames (Engine::DrawWorld with its painter
//                    calls; the present and its rasterising not), in the main thread's CPU
//                    time, which a busy machine's other work disturbs less than the clock's;
//   FirstFrame       from the start of the host to its first presented frame;
//   PeakMemory       the game's peak resident memory after 60 s of autoplay (a child process).
//
// Goals: FullFrame at most 3 × EmptyFrame, FirstFrame at most 0.5 s, PeakMemory at most 100 MB.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "chain/NodeManager.h"
#include "chain/NumberNode.h"
#include "desktop/Host.h"
#include "desktop/Window.h"
#include "desktop/sdl/SdlPainter.h"
#include "engine/core/World.h"
#include "engine/draw/SceneDrawer.h"
#include "sim/core/FreshGame.h"
#include "sim/core/PlaySession.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr Desktop::PixelSize kWindow{540, 960};
// Balls in the chain (with the two waiting in the cannon, the shot in flight and the scenery's
// falling balls, near 100 drawn). The longest path holds 99; a chain that reaches its end has
// lost, so a fuller path cannot be had.
constexpr int kBusyBalls = 90;
constexpr int kMeasuredFrames = 600;
constexpr int kWarmUpFrames = 30;
// Game time a layout is given to fill its path.
constexpr float kBusySeconds = 300;

// The CPU time the calling thread has used, in seconds.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

Desktop::Window& SharedWindow() {
    // Frames as fast as they go: vsync would make every frame one display refresh long.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    static Desktop::Window window(Desktop::Window::Settings{kWindow, false, {}});
    return window;
}

int LiveBalls() {
    int live = 0;
    for (const Nodes::NumberNode* node : Nodes::NodeManager::GetNodes())
        if (node != nullptr && node->alive) ++live;
    return live;
}

// The game's table with the row of `level` (one of the six layouts) replaced by the last
// level's row with four times its balls, most of them rushing in at the start.
CellData BusyTable(int level) {
    CellData table = Sim::GameTable();
    CellData::Item& row = table.m_Items[static_cast<size_t>(level - 1)];
    row = table.m_Items.back();
    for (int32_t* count : {&row.data_2, &row.data_4, &row.data_8, &row.data_16, &row.data_32, &row.data_64,
                           &row.data_128, &row.data_256, &row.data_512})
        *count *= 4;
    row.startAmount = 2 * kBusyBalls;
    return table;
}

struct FullFrames {
    std::vector<double> seconds;
    std::vector<double> drawSeconds; // of each of those frames, Engine::DrawWorld alone
    int balls = 0;     // on the path while measured, at the fewest
    int mostBalls = 0; // on the path at any time
};

// A random bot plays the busy level; once the path holds kBusyBalls balls, each frame's step
// (with the bot's turn), drawing and present are timed.
const FullFrames& MeasureFullFrames() {
    static FullFrames frames = [] {
        FullFrames measured;
        measured.balls = 1 << 30;
        Desktop::Window& window = SharedWindow();
        Desktop::SdlPainter painter(window.Renderer());
        Engine::World* world = nullptr;
        Sim::PlayOptions play;
        play.bot = "random";
        play.seed = 3;
        play.prepare = [&](Engine::World& game) {
            world = &game;
            game.SetDrawn(true);
        };
        Clock::time_point last = Clock::now();
        int busyFrames = 0;
        play.maxSeconds = kBusySeconds;
        play.afterFrame = [&](bool) {
            const int balls = LiveBalls();
            measured.mostBalls = std::max(measured.mostBalls, balls);
            SDL_PumpEvents();
            if (balls < kBusyBalls) { // not yet (the frames are not drawn), or no longer
                last = Clock::now();
                return measured.seconds.empty();
            }
            const double drawStart = ThreadSeconds();
            Engine::DrawWorld(*world, painter);
            const double drawSeconds = ThreadSeconds() - drawStart;
            SDL_RenderPresent(window.Renderer());
            const Clock::time_point now = Clock::now();
            const Clock::time_point previous = last;
            last = now;
            // The first frames with that many balls load their pictures and texts: not counted.
            if (++busyFrames > kWarmUpFrames) {
                measured.seconds.push_back(std::chrono::duration<double>(now - previous).count());
                measured.drawSeconds.push_back(drawSeconds);
                measured.balls = std::min(measured.balls, balls);
            }
            return static_cast<int>(measured.seconds.size()) < kMeasuredFrames;
        };
        // The first layout whose path stays that full a while (else the one that did longest).
        FullFrames best;
        for (play.level = 1; play.level <= 6 && best.seconds.size() < kMeasuredFrames / 4; ++play.level) {
            measured = FullFrames{{}, {}, 1 << 30, best.mostBalls};
            busyFrames = 0;
            play.table = BusyTable(play.level);
            Sim::PlayLevel(play);
            if (measured.seconds.size() >= best.seconds.size()) best = measured;
            best.mostBalls = std::max(best.mostBalls, measured.mostBalls);
        }
        measured = best;
        if (measured.seconds.empty()) measured.balls = 0;
        return measured;
    }();
    return frames;
}

void EmptyFrame(benchmark::State& state) {
    SDL_Renderer* renderer = SharedWindow().Renderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 20, 40, 30, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        SDL_PumpEvents();
    }
    state.counters["vsync"] = SharedWindow().HasVsync() ? 1 : 0;
}

void FullFrame(benchmark::State& state) {
    const FullFrames& frames = MeasureFullFrames();
    if (frames.seconds.empty()) {
        const std::string error = "the path held " + std::to_string(frames.mostBalls) + " balls at most";
        state.SkipWithError(error.c_str());
        return;
    }
    size_t next = 0;
    for (auto _ : state)
        state.SetIterationTime(frames.seconds[next++ % frames.seconds.size()]);
    state.counters["balls"] = frames.balls;
    state.counters["frames"] = static_cast<double>(frames.seconds.size());
}

void FullFrameDraw(benchmark::State& state) {
    const FullFrames& frames = MeasureFullFrames();
    if (frames.drawSeconds.empty()) {
        state.SkipWithError("no frame was drawn with the path full");
        return;
    }
    size_t next = 0;
    for (auto _ : state)
        state.SetIterationTime(frames.drawSeconds[next++ % frames.drawSeconds.size()]);
    state.counters["frames"] = static_cast<double>(frames.drawSeconds.size());
}

void FirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        Desktop::DesktopOptions options;
        options.size = kWindow;
        options.frames = 1;
        options.mute = true;
        options.autoplay = "greedy";
        Desktop::Host host(options);
        host.Run();
        state.SetIterationTime(host.FirstFrameSeconds().value_or(0));
    }
}

// A /proc/<pid>/status or smaps_rollup field in kB, 0 when absent.
long ProcField(const std::string& file, const std::string& field) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + field.size());
    return 0;
}

// The real game, 60 s of a greedy bot's play at full speed, watched from outside every
// 100 ms: its peak resident memory (VmHWM) and the largest part of it that is its own
// (anonymous: not the shared libraries' pages, among them the software GL's).
void PeakMemory(benchmark::State& state) {
    long peakKb = 0, anonymousKb = 0;
    for (auto _ : state) {
        const std::string command =
            std::string("echo $$; exec env SDL_RENDER_VSYNC=0 '") + PLINKAROO_GAME +
            "' --autoplay greedy --level 1 --fast --frames 3600 --size 540x960 >/dev/null";
        const Clock::time_point start = Clock::now();
        FILE* shell = popen(command.c_str(), "r");
        long pid = 0;
        if (shell == nullptr || std::fscanf(shell, "%ld", &pid) != 1) {
            state.SkipWithError("the game did not start");
            return;
        }
        const std::string proc = "/proc/" + std::to_string(pid) + "/";
        for (;;) {
            std::ifstream stat(proc + "stat");
            std::string pidText, name, runState;
            stat >> pidText >> name >> runState;
            if (runState.empty() || runState == "Z") break; // gone, or ended and not yet reaped
            peakKb = std::max(peakKb, ProcField(proc + "status", "VmHWM:"));
            anonymousKb = std::max(anonymousKb, ProcField(proc + "smaps_rollup", "Anonymous:"));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        pclose(shell);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
    state.counters["own_MB"] = static_cast<double>(anonymousKb) / 1024.0;
}

BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(FullFrame)->UseManualTime()->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(FullFrameDraw)->UseManualTime()->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(FirstFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(PeakMemory)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
