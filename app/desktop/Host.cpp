/*
 * Runs one desktop game from opening the window to the exit status. Run() creates the window,
 * sound and painter, then hands over to a person's game, a bot's run or a replay. Each mode
 * attaches its world and has NextStep called after a step; NextStep handles events, draws and
 * turns real time into owed steps, and returns when the next step is due or the run is over. The
 * event handlers change state such as letterbox, focusPaused and minimised, which the loop and the
 * drawing read, all within the same chain of calls.
 */
#include "desktop/Host.h"

#include <SDL.h>

#include <exception>
#include <iostream>
#include <random>
#include <utility>

#include "cannon/CanonController.h"
#include "core/GameReset.h"
#include "core/GameStateManager.h"
#include "desktop/CommandLine.h"
#include "desktop/GameKeys.h"
#include "desktop/LevelWatch.h"
#include "desktop/MixerOutput.h"
#include "desktop/Screenshot.h"
#include "desktop/Window.h"
#include "desktop/WindowInput.h"
#include "desktop/sdl/SdlPainter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/draw/Painter.h"
#include "engine/draw/SceneDrawer.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/FontLocator.h"
#include "engine/text/FontTextMeasurer.h"
#include "engine/ui/TextMeasurer.h"
#include "frame/AssetsFolder.h"
#include "frame/JsonData.h"
#include "sim/core/FreshGame.h"
#include "sim/core/PlaySession.h"
#include "sim/core/Replay.h"
#include "sim/core/ReplayPlayer.h"
#include "sim/core/SimErrors.h"
#include "ui/CanvasManager.h"

namespace Desktop {

namespace {

constexpr double kStepSeconds = 1.0 / 60.0;
constexpr int kFailure = 1;
// A bot's run goes on through the levels as long as the window is open, and ends after this
// many losses of one level in a row, as the simulator's does.
constexpr int kBotTriesPerLevel = 3;
// While minimised nothing is drawn; the loop waits this long per frame instead.
constexpr Uint32 kMinimisedWaitMs = 10;

using Clock = std::chrono::steady_clock;

double SecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

uint64_t SeedFromClock() {
    // Mixes two sources, so the seed still varies between runs when one of them repeats.
    return static_cast<uint64_t>(Clock::now().time_since_epoch().count()) ^ std::random_device{}();
}

} // namespace

Host::Host(DesktopOptions options)
    : options(std::move(options)), input(std::make_shared<WindowInput>()), clock(kStepSeconds) {}

Host::~Host() {
    // The painter was built on the window's renderer, so it has to go while the window still
    // exists.
    painter.reset();
    mixer.reset();
    window.reset();
}

int Host::Run() {
    started = Clock::now();
    // Has to be set before the window is made. With "0" SDL does not ask an X11 window manager to
    // turn off compositing for the window.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    Window::Settings settings;
    settings.size = options.size;
    settings.fullscreen = options.fullscreen;
    settings.icon = Frame::AssetsFolder() / "Icon" / "plinkaroo.png";
    try {
        window = std::make_unique<Window>(settings);
    } catch (const NoDisplay& error) {
        // A missing display shares status 2 with bad arguments; other errors while opening the
        // window end with 1.
        std::cerr << "plinkaroo: " << error.what()
                  << "; to watch a bot play without one, run the simulator: plinkaroo-sim play --level 1 "
                     "--bot greedy (from the source tree: ./play sim play --level 1)\n";
        return kBadArguments;
    } catch (const std::exception& error) {
        std::cerr << "plinkaroo: " << error.what() << "\n";
        return kFailure;
    }
    // Sound is optional: when muted, or when no device opens, mixer stays null and Attach leaves
    // the world's audio output as it is.
    if (!options.mute) {
        std::string error;
        mixer = MixerOutput::Open(error);
        if (!mixer) std::cerr << "plinkaroo: no audio device (" << error << "); playing without sound\n";
    }
    painter = std::make_unique<SdlPainter>(window->Renderer());
    // Taken before the scene is built, so the first measured interval includes the loading. The
    // clock's ceiling cuts that to 0.25 s, at most 15 catch-up steps.
    lastFrame = Clock::now();
    // A replay takes precedence over autoplay; a person plays only when neither is asked for.
    const int status = options.replay ? WatchReplay() : PersonPlays() ? PlayAsPerson() : PlayAsBot();
    // The person's and the replay's worlds are locals of the methods that have just returned, so
    // the pointer must not be kept.
    world = nullptr;
    return status;
}

int Host::PlayAsPerson() {
    ResetGame(); // a fresh game, also for a second run in one process (tests)
    std::filesystem::path folder = Engine::DataFolder::Resolve();
    if (options.dataDir) {
        std::string error;
        if (!Engine::DataFolder::Create(*options.dataDir, error)) {
            std::cerr << "plinkaroo: --data-dir: cannot use '" << options.dataDir->string() << "': " << error
                      << "\n";
            return kBadArguments;
        }
        Engine::DataFolder::SetHostFolder(*options.dataDir);
        folder = *options.dataDir;
    } else {
        std::string ignored; // a folder that cannot be made keeps the save in memory, with a warning
        Engine::DataFolder::Create(folder, ignored);
    }
    Engine::PreferenceStore::UseFolder(folder);
    Engine::Random::SeedAll(options.seed ? *options.seed : SeedFromClock());
    Resized(); // the screen's size is known before the scene is built
    Engine::World game;
    game.System<Engine::InputSystem>().SetSource(input);
    Attach(game);
    UseFonts();
    // Done before Build, so the level is already stored when the scene is created.
    if (options.level) Sim::StorePlayerLevel(*options.level);
    scene = PlayScene::Build(game);
    LevelWatch watch(kStepSeconds);
    // The first tick comes before any event is handled or frame drawn. A person's game has no
    // planned end, hence the false: it stops through closing the window, the game's quit or
    // --frames.
    do {
        game.Tick(static_cast<float>(kStepSeconds));
        if (const std::optional<Sim::PlayResult> result = watch.AfterFrame())
            PrintResult(Sim::ResultLine(*result));
    } while (NextStep(false));
    // A screenshot that was asked for but not saved turns an otherwise good run into status 1.
    return screenshotTaken || !options.screenshot ? 0 : kFailure;
}

int Host::PlayAsBot() {
    Sim::PlayOptions play;
    // Level and seed both default to 1, so a bot started without them repeats the same game,
    // unlike a person's game, which takes its seed from the clock.
    play.level = options.level.value_or(1);
    play.bot = options.autoplay;
    play.seed = options.seed.value_or(1);
    play.dataDir = options.dataDir;
    play.recordPath = options.record;
    // Takes over the world that the play session passes in. The screen has to be copied before
    // Resized(), which leaves it alone for a bot and only computes the letterbox from it.
    play.prepare = [this](Engine::World& game) {
        // The simulator's screen, scaled into the picture.
        screen = {Engine::Screen::Width(), Engine::Screen::Height()};
        Attach(game);
        UseFonts(); // after the fresh game's reset, which puts back the headless measurer
        Resized();
    };
    play.afterFrame = [this](bool runEnds) { return NextStep(runEnds); };
    try {
        // A recorded game is one level, as the simulator records it.
        const Sim::RunLimits limits = options.record ? Sim::RunLimits{play.level, 1}
                                                     : Sim::RunLimits{Frame::kMaxLevel, kBotTriesPerLevel};
        Sim::PlayLevels(play, limits,
                        [this](const Sim::PlayResult& result) { PrintResult(Sim::ResultLine(result)); });
    } catch (const Sim::InputError& error) {
        // An InputError counts as a bad argument and gives status 2; any other exception is a
        // failed game and gives 1.
        std::cerr << "plinkaroo: " << error.what() << "\n";
        return kBadArguments;
    } catch (const std::exception& error) {
        std::cerr << "plinkaroo: the game failed: " << error.what() << "\n";
        return kFailure;
    }
    return screenshotTaken || !options.screenshot ? 0 : kFailure;
}

// Texts are laid out with the fonts they are drawn in. Without the fonts the game still runs,
// measured by the headless rule, and the painter shows what it can.
void Host::UseFonts() {
    std::string error;
    std::shared_ptr<Engine::FontTextMeasurer> measurer =
        Engine::FontTextMeasurer::Create(Engine::LocateFonts(), &error);
    if (measurer)
        Engine::TextMeasurer::Set(std::move(measurer));
    else
        std::cerr << "plinkaroo: no font for the texts (" << error << ")\n";
}

int Host::WatchReplay() {
    Sim::Replay replay;
    try {
        // The replay file is named by an option, so failing to read it counts as a bad argument.
        replay = Sim::ReadReplay(*options.replay);
    } catch (const std::exception& error) {
        std::cerr << "plinkaroo: " << error.what() << "\n";
        return kBadArguments;
    }
    // As the simulator plays it: a fresh game on its screen, the recorded save and input.
    Sim::FreshGame fresh(std::nullopt, replay.header.seed);
    screen = {Engine::Screen::Width(), Engine::Screen::Height()};
    Engine::World game;
    auto recorded = std::make_shared<Sim::ReplayInput>(replay);
    // The recording takes the place of the window's input as the source, so mouse and touch cannot
    // disturb the replay.
    game.System<Engine::InputSystem>().SetSource(recorded);
    Attach(game);
    UseFonts();
    Resized();
    Sim::RestoreSave(replay);
    scene = PlayScene::Build(game, Sim::GameTable());
    Sim::ReplayChecker checker(replay);
    // Ticks use the step length from the recording, not kStepSeconds; the host's clock only sets
    // the pace at which they are shown.
    const float step = static_cast<float>(replay.header.step);
    int status = 0;
    bool goesOn = true;
    while (goesOn) {
        game.Tick(step);
        // Compared once after every tick, so the frame reported is the first one that differs.
        if (const std::optional<Sim::ReplayDifference> differs = checker.FrameEnded()) {
            std::cerr << "plinkaroo: the game went differently at frame " << differs->frame << ": "
                      << differs->what << "\n";
            status = kFailure;
            // Called only to draw the final frame and save the screenshot; with true it cannot ask
            // for another step.
            NextStep(true);
            break;
        }
        // Passing Done() as the end of the run still gets the last recorded frame drawn.
        goesOn = NextStep(checker.Done());
    }
    // Closing the window early leaves Done() false: no summary is printed, and the status stays 0.
    if (status == 0 && checker.Done())
        PrintResult("replay: " + std::to_string(checker.Frame()) + " frames, " +
                    std::to_string(checker.ChecksPassed()) + " checks agree");
    // The whole "or" chain is the condition. Status 1 stays 1; status 0 becomes 1 only when a
    // screenshot was asked for and not saved.
    return status != 0 || screenshotTaken || !options.screenshot ? status : kFailure;
}

void Host::Attach(Engine::World& target) {
    world = &target;
    target.SetDrawn(true);
    if (mixer) target.System<Engine::AudioSystem>().SetOutput(mixer);
}

bool Host::NextStep(bool runEnds) {
    ++frames;
    if (afterStep) afterStep(*this);
    // The limit counts steps of the world, not drawn frames: --frames 600 is 10 seconds of game
    // time at 1/60 s, however often the display was refreshed.
    bool stop =
        runEnds || (options.frames > 0 && frames >= options.frames) || Engine::Application::IsQuitRequested();
    // Returns true as soon as a step is owed, and draws only when none is. If 50 ms were added to
    // an empty clock, the next three calls return at once without drawing, after handling events
    // each time; the fourth draws again.
    while (!stop) {
        if (!HandleEvents()) {
            stop = true;
            break;
        }
        // While paused by focus no step is taken, but events and drawing go on, so the window
        // stays alive and can notice the focus coming back.
        if (!focusPaused && clock.TakeStep()) return true;
        DrawFrame(false);
        const Clock::time_point now = Clock::now();
        if (!focusPaused) clock.Add(options.fast ? clock.Step() : SecondsBetween(lastFrame, now));
        // Moves on even while paused; otherwise the whole pause would count as elapsed time at the
        // first frame after it.
        lastFrame = now;
    }
    // Every way of stopping ends here, so the final state is drawn once more, and the screenshot
    // is taken from it.
    DrawFrame(true);
    return false;
}

bool Host::HandleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        Handle(event);
    return !closed;
}

void Host::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        // Makes HandleEvents return false, which ends the loop in NextStep without another tick.
        closed = true;
        if (world != nullptr) world->Quit(); // the game's own quit path
        return;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Resized();
            return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            FocusChanged(false);
            return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            FocusChanged(true);
            return;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised = true;
            return;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            minimised = false;
            return;
        default:
            return;
        }
    case SDL_RENDER_TARGETS_RESET:
        // The contents of render targets are lost on this event, so the stored backdrop has to be
        // made again. The cast holds because Run() creates no other kind of painter.
        if (painter) static_cast<SdlPainter&>(*painter).ForgetBackdrop();
        return;
    // Key presses go to HandleKey alone; the default case below never passes them to WindowInput.
    case SDL_KEYDOWN:
        HandleKey(event);
        return;
    default:
        // The bot alone plays an autoplayed game, the recording a replay.
        if (PersonPlays()) input->Handle(event, letterbox);
        return;
    }
}

void Host::HandleKey(const SDL_Event& event) {
    const std::optional<GameKey> key = KeyFor(event.key);
    if (!key) return;
    // Handled ahead of the check below, so fullscreen also works while a bot or a replay plays,
    // and before a scene exists.
    if (*key == GameKey::Fullscreen) {
        window->ToggleFullscreen();
        return;
    }
    if (!PersonPlays() || scene.canvas == nullptr) return;
    switch (*key) {
    case GameKey::Settings:
        ToggleSettings(*scene.canvas);
        return;
    case GameKey::Music:
        ToggleMusic(*scene.canvas);
        return;
    case GameKey::Sound:
        ToggleSound(*scene.canvas);
        return;
    case GameKey::Swap:
        // The swap is sent as a tap through the input, so the game handles it when it next reads
        // its input, not at once.
        if (scene.canon != nullptr && scene.mainCamera != nullptr)
            input->Tap(SwapPoint(*scene.canon, *scene.mainCamera));
        return;
    // Already dealt with above; listed so that the switch names every GameKey.
    case GameKey::Fullscreen:
        return;
    }
}

void Host::FocusChanged(bool focused) {
    if (world == nullptr) return;
    world->NotifyFocus(focused);
    if (!focused) {
        // Lets go of what is held, since the release may happen where this window never hears of
        // it.
        input->ReleaseAll();
        // The flag keeps pause calls paired: a second loss of focus sends no second pause, and a
        // gain without an earlier pause sends no resume.
        if (!Engine::Application::RunInBackground() && !focusPaused) {
            focusPaused = true;
            world->NotifyPause(true);
        }
    } else if (focusPaused) {
        focusPaused = false;
        world->NotifyPause(false);
    }
}

void Host::Resized() {
    const PixelSize drawable = window->DrawableSize();
    if (PersonPlays()) {
        // The person's game is drawn at the picture's own size, pixel for pixel.
        const Viewport picture = FitPicture(drawable);
        screen = {picture.width, picture.height};
        Engine::Screen::SetResolution(screen.width, screen.height);
    }
    // Needs the final screen size, so it comes after the person's branch. Points and drawable
    // pixels are passed separately because they differ on high-density displays.
    letterbox = Letterbox::For(window->PointSize(), drawable, screen);
}

void Host::DrawFrame(bool last) {
    // Without a present to wait for, the loop would spin; the delay prevents that. The last frame
    // is drawn even when minimised, as the screenshot may depend on it.
    if (minimised && !last) {
        SDL_Delay(kMinimisedWaitMs);
        return;
    }
    SDL_Renderer* renderer = window->Renderer();
    const Viewport& picture = letterbox.picture;
    const SDL_Rect pictureRect{picture.x, picture.y, picture.width, picture.height};
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    // This black is what remains visible as the bars around the picture.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (world != nullptr) {
        // Straight into the window between the bars: a picture-sized target copied in would
        // cost a software renderer a second pass over the whole picture.
        SDL_RenderSetViewport(renderer, &pictureRect);
        Engine::DrawScene(*world, *painter);
        // Drawn between the two so that the line lies over the scene but under panels and texts.
        DrawAim();
        Engine::DrawInterface(*world, *painter);
        // Has to come before the viewport is reset, so that anything the painter still holds lands
        // inside the picture.
        painter->Flush();
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderSetViewport(renderer, nullptr);
    }
    // Read back before SDL_RenderPresent, because the back buffer's contents are not to be relied
    // on after it.
    if (last && options.screenshot && !screenshotTaken) {
        std::string error;
        screenshotTaken = SaveScreenshot(renderer, picture, *options.screenshot, error);
        if (!screenshotTaken)
            std::cerr << "plinkaroo: cannot save the screenshot " << options.screenshot->string() << ": "
                      << error << "\n";
    }
    SDL_RenderPresent(renderer);
    if (!firstFrameSeconds) firstFrameSeconds = SecondsBetween(started, Clock::now());
}

void Host::DrawAim() {
    // Only where a tap would shoot: in play, with no panel over it and the pointer on the floor.
    const CanvasManager* canvas = scene.canvas;
    if (!PersonPlays() || canvas == nullptr || scene.canon == nullptr || scene.mainCamera == nullptr ||
        !canvas->isStart || (canvas->settingPanel && canvas->settingPanel->ActiveSelf()) ||
        States::Game::GameStateManager::GetGameState() != States::Game::GameState::PREINSERTION)
        return;
    const Engine::Vector2 pointer = input->Pointer();
    // The pointer is not clamped to the picture: over a black bar it falls outside the screen's
    // range, and no line is drawn.
    if (pointer.x < 0 || pointer.y < 0 || pointer.x > static_cast<float>(screen.width) ||
        pointer.y > static_cast<float>(screen.height))
        return;
    const Engine::Vector3 from = scene.canon->transform->Position();
    const Engine::Ray ray = scene.mainCamera->ScreenPointToRay(pointer);
    // A level or rising ray would not hit the plane in front of the camera, and a direction of y 0
    // would divide by zero below.
    if (ray.direction.y >= 0) return;
    // Where the ray meets the cannon's height above the floor.
    const float along = (from.y - ray.origin.y) / ray.direction.y;
    Engine::DrawAimLine(*painter, *scene.mainCamera, from, ray.origin + ray.direction * along);
}

void Host::PrintResult(const std::string& line) const {
    // std::endl flushes, so each result shows up at once even when the output goes to a pipe.
    std::cout << line << std::endl;
}

} // namespace Desktop
