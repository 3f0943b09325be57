/*
 * Checks which folder is chosen for game data and how missing folders get created. The choice
 * depends on process-wide state, namely a host folder set from code and three environment
 * variables, so the fixture clears both before each test and puts the variables back afterwards.
 * Creation is tried on real folders under the system's temporary directory.
 */
#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Clears the variables the data folder depends on for one test and restores them afterwards.
class DataFolderTest : public testing::Test {
protected:
    static constexpr const char* kVariables[] = {"PLINKAROO_DATA_DIR", "XDG_DATA_HOME", "HOME"};

    void SetUp() override {
        for (size_t i = 0; i < std::size(kVariables); ++i) {
            const char* value = std::getenv(kVariables[i]);
            // Copied at once because the pointer from getenv need not outlive a change to the
            // environment. Unset is kept as nullopt, apart from set but empty, so that TearDown
            // can restore either state.
            saved[i] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(kVariables[i]);
        }
        // An empty path withdraws the host folder, which would otherwise win over the variables.
        DataFolder::SetHostFolder({});
    }
    void TearDown() override {
        for (size_t i = 0; i < std::size(kVariables); ++i)
            saved[i] ? setenv(kVariables[i], saved[i]->c_str(), 1) : unsetenv(kVariables[i]);
        DataFolder::SetHostFolder({});
    }

    std::optional<std::string> saved[std::size(kVariables)];
};

TEST_F(DataFolderTest, TheFirstGivenSourceWins) {
    // Sources are added from weakest to strongest and the earlier ones stay set, so each
    // expectation also checks precedence.
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(DataFolder::Resolve(), fs::path("/home/player/.local/share/plinkaroo"));

    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(DataFolder::Resolve(), fs::path("/home/player/.local/share/plinkaroo"));
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(DataFolder::Resolve(), fs::path("/xdg/plinkaroo"));

    // Taken as it stands, while "plinkaroo" is appended to the XDG folder.
    setenv("PLINKAROO_DATA_DIR", "/env/data", 1);
    EXPECT_EQ(DataFolder::Resolve(), fs::path("/env/data"));

    DataFolder::SetHostFolder("/host/data");
    EXPECT_EQ(DataFolder::Resolve(), fs::path("/host/data"));
    DataFolder::SetHostFolder({});
    EXPECT_EQ(DataFolder::Resolve(), fs::path("/env/data"));
}

TEST_F(DataFolderTest, CreateMakesMissingFoldersAndReportsWhatCannotBeMade) {
    // mkdtemp replaces the X letters in this very buffer, so root may be read from it only after
    // the call.
    std::string pattern = (fs::temp_directory_path() / "datafolder-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    std::string error;

    EXPECT_TRUE(DataFolder::Create(root / "a" / "b", error));
    EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
    EXPECT_TRUE(DataFolder::Create(root / "a" / "b", error)); // already there

    // A regular file in the place of a parent folder makes creation fail even for root, which
    // permissions would not.
    std::ofstream(root / "file") << "x";
    EXPECT_FALSE(DataFolder::Create(root / "file" / "sub", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(DataFolder::Create(root / "file", error));

    fs::remove_all(root);
}

} // namespace
} // namespace Engine
