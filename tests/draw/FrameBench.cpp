// How long the desktop game takes to show one frame in a real window, as the host shows it:
// the play scene drawn into the window, then presented; beside it the empty frame (clear and
// present) as the floor to compare with, and the frame drawn through a render target.
// Needs a display (run it under xvfb-run); the renderer SDL picked is printed first.
//
//   xvfb-run -a -s '-screen 0 1080x1920x24' build/release/tests/draw/plinkaroo-framebench
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>

#include "chain/NodeManager.h"
#include "chain/NumberNode.h"
#include "desktop/sdl/SdlPainter.h"
#include "engine/draw/SceneDrawer.h"
#include "support/PlayHarness.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct WindowTarget {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;
    std::unique_ptr<Desktop::SdlPainter> painter;

    WindowTarget() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("frame bench", 0, 0, kWidth, kHeight, 0);
        if (window == nullptr) return;
        // The renderer the game gets, without waiting for the screen's refresh.
        renderer = SDL_CreateRenderer(window, -1, 0);
        if (renderer == nullptr) return;
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        std::cerr << "renderer: " << info.name << '\n';
        picture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
        painter = std::make_unique<Desktop::SdlPainter>(renderer);
    }
    ~WindowTarget() {
        painter.reset();
        if (picture) SDL_DestroyTexture(picture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool Ready() const { return painter != nullptr; }

    void Present() {
        SDL_RenderPresent(renderer);
        // What a frame costs is only known once the renderer has done its work.
        SDL_Rect one{0, 0, 1, 1};
        uint32_t pixel = 0;
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    }
};

WindowTarget& Target() {
    static WindowTarget target;
    return target;
}

int BallsInChain() {
    int count = 0;
    for (const Nodes::NumberNode* node : Nodes::NodeManager::GetNodes())
        count += node != nullptr && node->alive;
    return count;
}

// Level 12 after ten seconds of a greedy bot's play.
DrawTesting::PlayHarness& Game() {
    static const std::unique_ptr<DrawTesting::PlayHarness> game = [] {
        auto made = std::make_unique<DrawTesting::PlayHarness>(
            DrawTesting::HarnessOptions{.level = 12, .seed = 2, .width = kWidth, .height = kHeight});
        made->Start();
        made->PlayWithBot(10);
        return made;
    }();
    return *game;
}

void EmptyFrame(benchmark::State& state) {
    WindowTarget& target = Target();
    if (!target.Ready()) return state.SkipWithError("no window to draw in");
    for (auto _ : state) {
        SDL_SetRenderDrawColor(target.renderer, 0, 0, 0, 255);
        SDL_RenderClear(target.renderer);
        target.Present();
    }
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

// As the host: the window cleared, the scene drawn straight into it through a viewport.
void PlayFrame(benchmark::State& state) {
    WindowTarget& target = Target();
    if (!target.Ready()) return state.SkipWithError("no window to draw in");
    DrawTesting::PlayHarness& game = Game();
    state.counters["balls"] = BallsInChain();
    const SDL_Rect picture{0, 0, kWidth, kHeight};
    for (auto _ : state) {
        SDL_SetRenderDrawColor(target.renderer, 0, 0, 0, 255);
        SDL_RenderClear(target.renderer);
        SDL_RenderSetViewport(target.renderer, &picture);
        Engine::DrawWorld(game.World(), *target.painter);
        SDL_RenderSetViewport(target.renderer, nullptr);
        target.Present();
    }
}
BENCHMARK(PlayFrame)->Unit(benchmark::kMillisecond);

// The scene into a picture-sized target that is then copied into the window: one more pass
// over the whole picture, for comparison.
void PlayFrameThroughTarget(benchmark::State& state) {
    WindowTarget& target = Target();
    if (!target.Ready()) return state.SkipWithError("no window to draw in");
    DrawTesting::PlayHarness& game = Game();
    for (auto _ : state) {
        SDL_SetRenderTarget(target.renderer, target.picture);
        Engine::DrawWorld(game.World(), *target.painter);
        SDL_SetRenderTarget(target.renderer, nullptr);
        SDL_RenderSetClipRect(target.renderer, nullptr);
        SDL_SetRenderDrawColor(target.renderer, 0, 0, 0, 255);
        SDL_RenderClear(target.renderer);
        SDL_RenderCopy(target.renderer, target.picture, nullptr, nullptr);
        target.Present();
    }
}
BENCHMARK(PlayFrameThroughTarget)->Unit(benchmark::kMillisecond);

} // namespace
