#include "frame/AssetsFolder.h"

#include <utility>

namespace Frame {
namespace {

// Kept across fresh games on purpose: a host chooses the folder once for its whole run.
std::filesystem::path& ChosenFolder() {
    static std::filesystem::path folder;
    return folder;
}

} // namespace

std::filesystem::path AssetsFolder() {
    return ChosenFolder().empty() ? std::filesystem::path(PLINKAROO_ASSETS_DIR) : ChosenFolder();
}

void SetAssetsFolder(std::filesystem::path folder) {
    ChosenFolder() = std::move(folder);
}

} // namespace Frame
