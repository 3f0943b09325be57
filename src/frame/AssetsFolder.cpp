#include "frame/AssetsFolder.h"

#include <system_error>
#include <utility>

namespace Frame {
namespace {

namespace fs = std::filesystem;

// Kept across fresh games on purpose: a host chooses the folder once for its whole run.
fs::path& ChosenFolder() {
    static fs::path folder;
    return folder;
}

// An installed game keeps its assets in <prefix>/share/plinkaroo/assets beside <prefix>/bin;
// empty when the running program has none there (a build in the source tree).
fs::path InstalledFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const fs::path folder = program.parent_path().parent_path() / "share" / "plinkaroo" / "assets";
    return fs::is_directory(folder, error) ? folder : fs::path();
}

const fs::path& GameFolder() {
    static const fs::path folder = [] {
        fs::path installed = InstalledFolder();
        return installed.empty() ? fs::path(PLINKAROO_ASSETS_DIR) : installed;
    }();
    return folder;
}

} // namespace

std::filesystem::path AssetsFolder() {
    return ChosenFolder().empty() ? GameFolder() : ChosenFolder();
}

void SetAssetsFolder(std::filesystem::path folder) {
    ChosenFolder() = std::move(folder);
}

} // namespace Frame
