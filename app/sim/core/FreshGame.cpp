#include "sim/core/FreshGame.h"

#include <string>
#include <utility>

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
    for (int number = 1; number <= GutterLayouts::kLayoutCount; ++number)
        if (const GutterLayouts::Result layout = GutterLayouts::Load(number, loaded); !layout.Ok())
            throw InternalError(layout.error);
    if (const std::string error = AnimationTemplates::CheckAll(); !error.empty()) throw InternalError(error);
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
