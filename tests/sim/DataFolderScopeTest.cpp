#include "sim/core/DataFolderScope.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/storage/PreferenceStore.h"
#include "sim/TempPath.h"
#include "sim/core/SimErrors.h"

namespace {

TEST(DataFolderScopeTest, WithoutAFolderARunKeepsItsDataInAFreshOneThatIsRemovedAfterwards) {
    std::filesystem::path used;
    {
        Sim::DataFolderScope scope(std::nullopt);
        used = scope.Folder();
        EXPECT_TRUE(std::filesystem::is_directory(used));
        EXPECT_EQ(Engine::PreferenceStore::Folder(), used);
        Engine::PreferenceStore::SetString("Plinkaroo", "{}");
        EXPECT_TRUE(std::filesystem::exists(used / "Plinkaroo.pref"));
    }
    EXPECT_FALSE(std::filesystem::exists(used));
    EXPECT_NE(Engine::PreferenceStore::Folder(), used);
}

TEST(DataFolderScopeTest, AGivenFolderIsMadeAndKept) {
    const std::filesystem::path root = SimTesting::TempPath("scope");
    std::filesystem::remove_all(root);
    {
        Sim::DataFolderScope scope(root / "data");
        EXPECT_EQ(Engine::PreferenceStore::Folder(), root / "data");
        Engine::PreferenceStore::SetString("Plinkaroo", "{}");
    }
    EXPECT_TRUE(std::filesystem::exists(root / "data" / "Plinkaroo.pref"));
    std::filesystem::remove_all(root);
}

TEST(DataFolderScopeTest, AFolderThatCannotBeMadeIsAnInputError) {
    EXPECT_THROW(Sim::DataFolderScope(std::filesystem::path("/proc/plinkaroo-no")), Sim::InputError);
    EXPECT_THROW(Sim::DataFolderScope(std::filesystem::path()), Sim::InputError);
}

} // namespace
