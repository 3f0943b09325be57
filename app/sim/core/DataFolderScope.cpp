/*
 * Chooses the folder a run keeps its data in, points the engine's host folder and preference store
 * at it, and undoes both when the scope ends. With no folder given, it first sweeps out folders
 * left by dead processes, then makes a new one whose name carries this process's id. That id is
 * how a later run tells whether the owner is still alive, so the naming and the parsing must
 * change together.
 */
#include "sim/core/DataFolderScope.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include "engine/storage/DataFolder.h"
#include "engine/storage/PreferenceStore.h"
#include "sim/core/SimErrors.h"

namespace Sim {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRunPrefix = "run-";

// The process that made a run's folder, from its name "run-<pid>-XXXXXX"; 0 when unknown.
pid_t OwnerOf(const fs::path& folder) {
    const std::string name = folder.filename().string();
    if (!name.starts_with(kRunPrefix)) return 0;
    pid_t pid = 0;
    const char* first = name.data() + kRunPrefix.size();
    const auto [end, error] = std::from_chars(first, name.data() + name.size(), pid);
    // The id must be followed by a dash: "run-412-aB3xYz" gives 412, while "run-412", "run-x-1"
    // and a number too large for pid_t give 0, which the sweep leaves alone. Reading *end is in
    // bounds even at the end of the name, where the string keeps its terminating null.
    return error == std::errc() && end != first && *end == '-' ? pid : 0;
}

// Removes the folders of runs whose process is gone (killed before it could clean up).
void SweepStaleFolders(const fs::path& parent) {
    std::error_code code;
    for (const fs::directory_entry& entry : fs::directory_iterator(parent, code)) {
        const pid_t owner = OwnerOf(entry.path());
        // Signal 0 delivers nothing and just tests whether the process exists. ESRCH alone counts
        // as gone, since a live process of another user fails with EPERM. Ids of 0 or below would
        // address process groups, hence the check before the call.
        if (owner > 0 && kill(owner, 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), code);
    }
}

// "<temporary folder>/plinkaroo-sim/run-<pid>-XXXXXX", after sweeping away stale ones.
fs::path MakeTemporaryFolder() {
    std::error_code code;
    const fs::path parent = fs::temp_directory_path(code) / "plinkaroo-sim";
    fs::create_directories(parent, code);
    SweepStaleFolders(parent);
    std::string pattern =
        (parent / (std::string(kRunPrefix) + std::to_string(getpid()) + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place and creates the folder, so `pattern` holds the real path
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw InternalError("cannot make a temporary data folder");
    return pattern;
}

} // namespace

DataFolderScope::DataFolderScope(const std::optional<std::filesystem::path>& given) {
    if (given) {
        std::string error;
        if (given->empty() || !Engine::DataFolder::Create(*given, error))
            throw InputError("--data-dir: cannot use '" + given->string() + "'" +
                             (error.empty() ? "" : ": " + error));
        folder = *given;
    } else {
        folder = MakeTemporaryFolder();
        temporary = true;
    }
    Engine::DataFolder::SetHostFolder(folder);
    if (temporary)
        Engine::PreferenceStore::UseScratchFolder(folder);
    else
        Engine::PreferenceStore::UseFolder(folder);
}

DataFolderScope::~DataFolderScope() {
    // The engine lets go of the folder before it is deleted. A folder given by the caller stays,
    // and the error code keeps a failed removal from throwing out of the destructor.
    Engine::PreferenceStore::Reset();
    Engine::DataFolder::SetHostFolder({});
    std::error_code ignored;
    if (temporary) std::filesystem::remove_all(folder, ignored);
}

} // namespace Sim
