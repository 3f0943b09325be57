/*
 * Checks the scope that points the preference store at a data folder for as long as a run lasts.
 * Without a given folder it makes a new one under the temporary directory and removes it at the
 * end; a given folder is made if needed and stays. The store is reached through static calls, so
 * the tests use it while a scope lives in an inner block and look at the disk once that block has
 * closed.
 */
#include "sim/core/DataFolderScope.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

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

// A killed run cannot remove its folder: the next run sweeps away those of processes that
// are gone, and leaves those of runs still going.
TEST(DataFolderScopeTest, FoldersOfRunsThatAreGoneAreSweptAtTheStart) {
    // A child that has ended and been waited for leaves an id that no process holds any more.
    // _exit ends it at once, without the exit work of the test program it was copied from.
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::filesystem::path runs = std::filesystem::temp_directory_path() / "plinkaroo-sim";
    const std::filesystem::path stale = runs / ("run-" + std::to_string(gone) + "-killed");
    // The parent of the test program is still running, and its id is not the test's own.
    const std::filesystem::path live = runs / ("run-" + std::to_string(getppid()) + "-going");
    std::filesystem::create_directories(stale);
    std::filesystem::create_directories(live);
    {
        Sim::DataFolderScope scope(std::nullopt);
        EXPECT_EQ(scope.Folder().parent_path(), runs);
    }
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(live));
    std::filesystem::remove_all(live);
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
    // An empty path is not the same as no path: it gets no fresh folder.
    EXPECT_THROW(Sim::DataFolderScope(std::filesystem::path()), Sim::InputError);
}

} // namespace
