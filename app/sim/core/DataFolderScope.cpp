#include "sim/core/DataFolderScope.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/storage/DataFolder.h"
#include "engine/storage/PreferenceStore.h"
#include "sim/core/SimErrors.h"

namespace Sim {

namespace {

std::filesystem::path MakeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "plinkaroo-sim-XXXXXX").string();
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
    Engine::PreferenceStore::UseFolder(folder);
}

DataFolderScope::~DataFolderScope() {
    Engine::PreferenceStore::Reset();
    Engine::DataFolder::SetHostFolder({});
    std::error_code ignored;
    if (temporary) std::filesystem::remove_all(folder, ignored);
}

} // namespace Sim
