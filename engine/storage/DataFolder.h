#pragma once
// The folder that holds what the player keeps between runs (the save record, settings).
//
// Chosen in this order: the folder a host was given (its --data-dir option), the environment
// variable PLINKAROO_DATA_DIR, $XDG_DATA_HOME/plinkaroo, ~/.local/share/plinkaroo.
// The host's choice is configuration, not game state: ResetAllStatics() keeps it.
#include <filesystem>
#include <string>

namespace Engine::DataFolder {

// The folder a host was told to use; an empty path forgets it.
void SetHostFolder(std::filesystem::path folder);

// The data folder as chosen above; it may not exist yet.
std::filesystem::path Resolve();

// Creates `folder` and its parents when missing. Returns false, with the reason in `error`,
// when it is not there afterwards (for example because a parent is a regular file).
bool Create(const std::filesystem::path& folder, std::string& error);

} // namespace Engine::DataFolder
