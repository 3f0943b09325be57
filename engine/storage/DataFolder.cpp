/*
 * Picks the folder for the player's data and creates it on request. Resolve() returns the first
 * source that gives a non-empty path, reading the environment afresh on each call and creating
 * nothing; Create() does the disk work. The one piece of state is the host's folder, so it must be
 * set before a caller that keeps the answer asks for it.
 */
#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace Engine::DataFolder {
namespace {

std::filesystem::path& HostFolder() {
    static std::filesystem::path folder;
    return folder;
}

// A variable that is set but empty counts as unset, so HOME="" falls through to the user database.
const char* NonEmptyVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

std::filesystem::path HomeFolder() {
    if (const char* home = NonEmptyVariable("HOME")) return home;
    if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr)
        return user->pw_dir;
    return std::filesystem::current_path();
}

} // namespace

void SetHostFolder(std::filesystem::path folder) {
    HostFolder() = std::move(folder);
}

std::filesystem::path Resolve() {
    if (!HostFolder().empty()) return HostFolder();
    if (const char* folder = NonEmptyVariable("PLINKAROO_DATA_DIR")) return folder;
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules ask.
    if (const char* dataHome = NonEmptyVariable("XDG_DATA_HOME"); dataHome != nullptr && *dataHome == '/')
        return std::filesystem::path(dataHome) / "plinkaroo";
    return HomeFolder() / ".local" / "share" / "plinkaroo";
}

bool Create(const std::filesystem::path& folder, std::string& error) {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    // Asked without throwing: a folder behind one without permission cannot even be looked at.
    std::error_code lookCode;
    // The result is judged by what stands there now, since create_directories() also returns false
    // for a folder that already existed.
    if (std::filesystem::is_directory(folder, lookCode)) return true;
    if (!code) code = lookCode;
    error = code ? code.message() : "not a folder";
    return false;
}

} // namespace Engine::DataFolder
