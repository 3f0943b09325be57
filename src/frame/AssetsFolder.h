#pragma once
// The folder the game's data files are read from: the level table, the gutter layouts, the
// translation table. The game's own assets unless a host or a test chooses another folder:
// <program>/../share/plinkaroo/assets for an installed game, else the source tree's assets/.
#include <filesystem>

namespace Frame {

std::filesystem::path AssetsFolder();
// An empty path puts back the game's own folder.
void SetAssetsFolder(std::filesystem::path folder);

} // namespace Frame
