#pragma once
// A fresh game for one simulator run: the game's statics reset when it starts and when it
// ends, the player's data in its own folder and both random streams seeded. Make the world
// after it, so that the world is gone before the statics are reset again.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "levels/CellData.h"
#include "sim/core/DataFolderScope.h"

namespace Sim {

class FreshGame {
public:
    FreshGame(const std::optional<std::filesystem::path>& dataDir, uint64_t seed);
    ~FreshGame();
    FreshGame(const FreshGame&) = delete;
    FreshGame& operator=(const FreshGame&) = delete;

private:
    DataFolderScope data;
};

// Stores the player's level in the save record; in a world, before the scene is built.
void StorePlayerLevel(int level);
// The player's level in the save record.
int PlayerLevel();

// The shipped level table, once it and the six gutter layouts have been checked. A bad file
// is a broken build, not something to play around: throws InternalError with its error.
CellData GameTable();

} // namespace Sim
