#include "sim/core/FreshGame.h"

#include <future>
#include <string>
#include <utility>
#include <vector>

#include "sim/core/SimErrors.h"

#include "core/GameReset.h"
#include "engine/core/Random.h"
#include "engine/render/Screen.h"
#include "frame/GameData.h"
#include "levels/GutterLayouts.h"
#include "scene/AnimationTemplates.h"

namespace Sim {

namespace {

// A portrait phone screen, the one the play field is laid out for.
constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;

} // namespace

FreshGame::FreshGame(const std::optional<std::filesystem::path>& dataDir, uint64_t seed) : data(dataDir) {
    ResetGame();
    Engine::Screen::SetResolution(kScreenWidth, kScreenHeight);
    Engine::Random::SeedAll(seed);
}

FreshGame::~FreshGame() {
    ResetGame();
}

CellData GameTable() {
    CellDataFile::Result loaded = CellDataFile::Load();
    if (!loaded.Ok()) throw InternalError(loaded.error);
    // Checking a layout measures its whole path, the most of a run's start: the six are checked
    // side by side, and the animation files on this thread meanwhile. A broken layout is still
    // reported first, the lowest-numbered first.
    std::vector<std::future<GutterLayouts::Result>> layouts;
    for (int number = 1; number <= GutterLayouts::kLayoutCount; ++number)
        layouts.push_back(
            std::async(std::launch::async, [number, &loaded] { return GutterLayouts::Load(number, loaded); }));
    const std::string animationError = AnimationTemplates::CheckAll();
    for (std::future<GutterLayouts::Result>& layout : layouts)
        if (const GutterLayouts::Result checked = layout.get(); !checked.Ok()) throw InternalError(checked.error);
    if (!animationError.empty()) throw InternalError(animationError);
    return std::move(loaded.cellData);
}

void StorePlayerLevel(int level) {
    Frame::GameData& save = *Frame::GameData::Instance();
    save.Init();
    save.JsonData.PlayerData.level = level;
    save.SaveJson();
}

int PlayerLevel() {
    return Frame::GameData::Instance()->JsonData.PlayerData.level;
}

} // namespace Sim
