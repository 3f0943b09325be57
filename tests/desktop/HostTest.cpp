// The real desktop host, run in this process under SDL's offscreen video driver and its dummy
// audio driver (support/Drivers.cpp): what it shows, what a click does, what
// reaches the mixer.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "cannon/CanonController.h"
#include "chain/NodeManager.h"
#include "chain/NumberNode.h"
#include "core/GameStateManager.h"
#include "desktop/Host.h"
#include "desktop/MixerOutput.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "frame/GameData.h"
#include "sim/TempPath.h"
#include "support/Picture.h"
#include "ui/CanvasManager.h"

namespace {

using DesktopTesting::Picture;
using Engine::Vector2;
using Engine::Vector3;

struct BallSeen {
    Vector2 screen;       // its centre on the screen
    float radius = 0;     // in screen pixels
    Engine::Color colour; // its body material's colour
    int value = 0;
};

// What the game showed at the end of a run.
struct LastFrame {
    std::vector<BallSeen> balls;
    std::optional<Engine::Rect> levelText;
    std::optional<Engine::Rect> startPanel;
    bool startPanelShown = true;
    int screenWidth = 0;
    int screenHeight = 0;
};

Desktop::DesktopOptions Options(int frames, const std::filesystem::path& screenshot) {
    Desktop::DesktopOptions options;
    options.level = 1;
    options.seed = 1;
    options.size = Desktop::PixelSize{540, 960};
    options.frames = frames;
    options.fast = true;
    options.screenshot = screenshot;
    return options;
}

std::optional<Engine::Rect> ScreenRectOf(const Engine::GameObject* object) {
    if (object == nullptr) return std::nullopt;
    const auto* rect = object->GetComponent<Engine::RectTransform>();
    if (rect == nullptr) return std::nullopt;
    return rect->ScreenRect();
}

// Notes the chain, the level text and the start panel after the run's last step: the frame
// the screenshot shows.
LastFrame Observe() {
    LastFrame seen;
    seen.screenWidth = Engine::Screen::Width();
    seen.screenHeight = Engine::Screen::Height();
    const Engine::Camera* camera = Engine::Camera::Main();
    for (const Nodes::NumberNode* node : Nodes::NodeManager::GetNodes()) {
        if (node == nullptr || !node->alive || !node->meshRenderer) continue;
        const std::shared_ptr<Engine::Material> material = node->meshRenderer->SharedMaterial();
        if (!material || camera == nullptr) continue;
        const Vector3 centre = node->transform->Position();
        const Vector3 screen = camera->WorldToScreenPoint(centre);
        const Vector3 edge = camera->WorldToScreenPoint(centre + Vector3{0.25f, 0, 0});
        seen.balls.push_back(
            {{screen.x, screen.y}, std::fabs(edge.x - screen.x), material->GetColor(), node->value});
    }
    if (const CanvasManager* canvas = CanvasManager::Instance()) {
        if (canvas->levelText) seen.levelText = ScreenRectOf(canvas->levelText->gameObject);
        seen.startPanel = ScreenRectOf(canvas->startPanel.Get());
        seen.startPanelShown = canvas->startPanel && canvas->startPanel->ActiveSelf();
    }
    return seen;
}

// Runs the host; `each` sees it after every step. Returns the exit status.
int RunHost(Desktop::Host& host, const std::function<void(Desktop::Host&)>& each = {}) {
    host.afterStep = each;
    return host.Run();
}

// A left click at a window point, as the window system would report it.
void PushClick(Vector2 window) {
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<int>(std::lround(window.x));
        event.button.y = static_cast<int>(std::lround(window.y));
        SDL_PushEvent(&event);
    }
}

void PushKey(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

bool StartPanelShown() {
    const CanvasManager* canvas = CanvasManager::Instance();
    return canvas != nullptr && canvas->startPanel && canvas->startPanel->ActiveSelf();
}

// The start panel's ribbon: its largest picture that does not cover the whole screen.
std::optional<Engine::Rect> StartRibbon() {
    const CanvasManager* canvas = CanvasManager::Instance();
    if (canvas == nullptr || !canvas->startPanel) return std::nullopt;
    std::optional<Engine::Rect> ribbon;
    for (const Engine::Image* image : canvas->startPanel->GetComponentsInChildren<Engine::Image>()) {
        const std::optional<Engine::Rect> rect = ScreenRectOf(image->gameObject);
        if (!rect || rect->width >= static_cast<float>(Engine::Screen::Width())) continue;
        if (!ribbon || rect->width * rect->height > ribbon->width * ribbon->height) ribbon = rect;
    }
    return ribbon;
}

// A bot plays level 1 for ten seconds. The screenshot of the last frame shows each chain ball
// in its value's colour where the camera puts it, the level number in its place and no start
// panel (which a level shows until its first tap); the shots and the eats were heard.
TEST(HostTest, AutoplayedLevelLooksLikeTheGameAndIsHeard) {
    const std::filesystem::path first = SimTesting::TempPath("first.png");
    const std::filesystem::path last = SimTesting::TempPath("last.png");
    std::optional<Engine::Rect> ribbon;
    {
        // A person's game waits on the start panel (the bot taps it at once).
        Desktop::DesktopOptions options = Options(60, first);
        options.dataDir = SimTesting::TempPath("first-data");
        options.mute = true;
        Desktop::Host host(options);
        ASSERT_EQ(RunHost(host, [&](Desktop::Host&) { ribbon = StartRibbon(); }), 0);
        std::filesystem::remove_all(*options.dataDir);
        // As fractions of the screen, which differs from the bot's.
        if (ribbon) {
            const float width = static_cast<float>(Engine::Screen::Width());
            const float height = static_cast<float>(Engine::Screen::Height());
            ribbon = Engine::Rect{ribbon->x / width, ribbon->y / height, ribbon->width / width,
                                  ribbon->height / height};
        }
    }
    LastFrame seen;
    std::map<std::string, int> heard;
    {
        Desktop::DesktopOptions options = Options(600, last);
        options.autoplay = "greedy";
        Desktop::Host host(options);
        ASSERT_EQ(RunHost(host,
                          [&](Desktop::Host& h) {
                              if (h.Frames() < 600) return;
                              seen = Observe();
                              ASSERT_NE(h.Mixer(), nullptr);
                              heard = h.Mixer()->Started();
                          }),
                  0);
    }
    const Picture opening = Picture::Load(first, 1, 1); // looked at in fractions of the screen
    const Picture picture = Picture::Load(last, seen.screenWidth, seen.screenHeight);
    ASSERT_EQ(picture.Width(), 540);
    ASSERT_EQ(picture.Height(), 960);

    ASSERT_GE(seen.balls.size(), 3u);
    for (const BallSeen& ball : seen.balls) {
        // Off the digits and the highlight: below the digits, near the ball's lower edge.
        const Engine::Color pixel = picture.At(ball.screen + Vector2{0, -ball.radius * 0.7f});
        EXPECT_LT(DesktopTesting::HueDistance(DesktopTesting::Hue(pixel), DesktopTesting::Hue(ball.colour)),
                  20)
            << "ball " << ball.value << " at " << ball.screen.x << ", " << ball.screen.y;
        EXPECT_GT(std::max({pixel.r, pixel.g, pixel.b}) - std::min({pixel.r, pixel.g, pixel.b}), 0.15f)
            << "ball " << ball.value << " is grey";
    }

    ASSERT_TRUE(seen.levelText);
    const Engine::Rect& text = *seen.levelText;
    EXPECT_GT(picture.MarkedPixels({text.x, text.y}, {text.width, text.height}), 20) << "no level number";

    ASSERT_TRUE(ribbon);
    EXPECT_FALSE(seen.startPanelShown);
    const Vector2 corner{ribbon->x, ribbon->y}, size{ribbon->width, ribbon->height};
    const Vector2 screen{static_cast<float>(seen.screenWidth), static_cast<float>(seen.screenHeight)};
    const Vector2 cornerOnScreen{corner.x * screen.x, corner.y * screen.y};
    const Vector2 sizeOnScreen{size.x * screen.x, size.y * screen.y};
    // The ribbon's own colour, left of its words; its area in picture pixels.
    const Engine::Color ribbonColour = opening.At({corner.x + 0.15f * size.x, corner.y + 0.3f * size.y});
    const int area = static_cast<int>(size.x * size.y * 540 * 960);
    EXPECT_GT(opening.PixelsNear(corner, size, ribbonColour, 0.08f), area / 4) << "no start panel at first";
    EXPECT_LT(picture.PixelsNear(cornerOnScreen, sizeOnScreen, ribbonColour, 0.08f), area / 20)
        << "the start panel stayed";

    EXPECT_GE(heard["Fire"], 2) << "no shot reached the mixer";
    EXPECT_GE(heard["Combine"], 1) << "no eat reached the mixer";
    std::filesystem::remove(first);
    std::filesystem::remove(last);
}

// In a window wider than the picture (bars at the sides), a click at a point of the picture
// aims the cannon at the floor point under it, and the shot flies that way.
TEST(HostTest, AClickShootsTowardsTheFloorPointUnderIt) {
    Desktop::DesktopOptions options = Options(400, SimTesting::TempPath("click.png"));
    options.size = Desktop::PixelSize{700, 960};
    options.dataDir = SimTesting::TempPath("click-data");
    options.mute = true;
    Desktop::Host host(options);
    std::optional<Vector3> target;
    std::optional<Vector3> aimed;
    std::vector<Vector3> flight;
    int clicked = -1;
    const int status = RunHost(host, [&](Desktop::Host& h) {
        const Controllers::CanonController* canon = h.Scene().canon;
        if (h.Frames() == 3) PushClick(h.Picture().ToWindow({270, 480})); // the start panel's tap
        const bool ready = !StartPanelShown() && States::Game::GameStateManager::GetGameState() ==
                                                     States::Game::GameState::PREINSERTION;
        if (clicked < 0 && ready && h.Frames() > 60) {
            // Right of the cannon and below it, on the floor.
            const Vector2 screen{0.8f * static_cast<float>(Engine::Screen::Width()),
                                 0.35f * static_cast<float>(Engine::Screen::Height())};
            const Engine::Ray ray = h.Scene().mainCamera->ScreenPointToRay(screen);
            const float along = (canon->transform->Position().y - ray.origin.y) / ray.direction.y;
            target = ray.origin + ray.direction * along;
            PushClick(h.Picture().ToWindow(screen));
            clicked = h.Frames();
        }
        if (clicked > 0 && h.Frames() == clicked + 2) aimed = canon->mouseWorldPos;
        if (clicked > 0 && h.Frames() > clicked + 2 && h.Frames() <= clicked + 12 && canon->newNode)
            flight.push_back(canon->newNode->transform->Position());
    });
    ASSERT_EQ(status, 0);
    std::filesystem::remove_all(*options.dataDir);
    std::filesystem::remove(*options.screenshot);
    ASSERT_TRUE(target) << "play never waited for a shot";
    ASSERT_TRUE(aimed);
    EXPECT_NEAR(aimed->x, target->x, 0.05f);
    EXPECT_NEAR(aimed->z, target->z, 0.05f);
    ASSERT_GE(flight.size(), 5u) << "no shot flew";
    Vector3 way = flight.back() - flight.front();
    Vector3 wanted = *target - flight.front();
    way.y = wanted.y = 0;
    ASSERT_GT(way.Magnitude(), 0.1f) << "the shot did not move";
    EXPECT_GT(Vector3::Dot(way.Normalized(), wanted.Normalized()), std::cos(3.0f * 3.14159265f / 180));
}

// Esc opens and closes the settings, M and S switch the music and the sound (and are saved),
// Space swaps the waiting balls.
TEST(HostTest, KeysWorkTheSettingsAndTheSwap) {
    Desktop::DesktopOptions options = Options(170, SimTesting::TempPath("keys.png"));
    options.dataDir = SimTesting::TempPath("keys-data");
    options.mute = true;
    Desktop::Host host(options);
    std::map<int, bool> settingsOpen;
    bool music = false, sound = false, musicAfter = true, soundAfter = true;
    std::pair<int, int> waiting, swapped;
    const int status = RunHost(host, [&](Desktop::Host& h) {
        const CanvasManager* canvas = CanvasManager::Instance();
        const Frame::Player& player = Frame::GameData::Instance()->JsonData.PlayerData;
        const Controllers::CanonController* canon = h.Scene().canon;
        switch (h.Frames()) {
        case 3:
            PushClick(h.Picture().ToWindow({270, 480}));
            break;
        case 60:
            PushKey(SDLK_ESCAPE);
            break;
        case 62:
            settingsOpen[62] = canvas->settingPanel->ActiveSelf();
            music = player.music;
            sound = player.sound;
            PushKey(SDLK_m);
            PushKey(SDLK_s);
            break;
        case 64:
            musicAfter = player.music;
            soundAfter = player.sound;
            PushKey(SDLK_ESCAPE);
            break;
        case 100: // the panel's exit animation has run
            settingsOpen[100] = canvas->settingPanel->ActiveSelf();
            break;
        case 120:
            waiting = {canon->previewValue, canon->nextValue};
            PushKey(SDLK_SPACE);
            break;
        case 160:
            swapped = {canon->previewValue, canon->nextValue};
            break;
        default:
            break;
        }
    });
    ASSERT_EQ(status, 0);
    std::filesystem::remove_all(*options.dataDir);
    std::filesystem::remove(*options.screenshot);
    EXPECT_TRUE(settingsOpen[62]);
    EXPECT_FALSE(settingsOpen[100]);
    EXPECT_NE(music, musicAfter);
    EXPECT_NE(sound, soundAfter);
    EXPECT_EQ(swapped, std::make_pair(waiting.second, waiting.first));
}

} // namespace
