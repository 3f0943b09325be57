#pragma once
// Where a simulator run keeps the player's data: the folder given, or else a fresh temporary
// folder that is removed afterwards, so that a run never touches the player's real save.
// Temporary folders live in "<temporary folder>/plinkaroo-sim", named after the process;
// those of processes that are gone (a killed run cannot clean up) are removed at each start.
#include <filesystem>
#include <optional>

namespace Sim {

class DataFolderScope {
public:
    // Creates the given folder when missing; throws InputError when it cannot be used.
    explicit DataFolderScope(const std::optional<std::filesystem::path>& folder);
    ~DataFolderScope();
    DataFolderScope(const DataFolderScope&) = delete;
    DataFolderScope& operator=(const DataFolderScope&) = delete;

    const std::filesystem::path& Folder() const { return folder; }

private:
    std::filesystem::path folder;
    bool temporary = false;
};

} // namespace Sim
