// The save record killed at random moments while the game keeps saving it: every record left
// on disk is whole, and the level it holds never goes back.
#include "src/frame/SaveDataFixture.h"

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace Frame {
namespace {

class SaveDurabilityTest : public Testing::SaveDataFixture {};

// Saves a level one higher after another until it is killed.
[[noreturn]] void SaveForever(const std::filesystem::path& folder) {
    Engine::PreferenceStore::UseFolder(folder);
    GameData::Instance()->Init();
    for (;;)
        GameData::Instance()->AddData(DataType::Level, 1);
}

TEST_F(SaveDurabilityTest, EveryRecordStaysWholeAndTheLevelNeverGoesBack) {
    constexpr int kKills = 40;
    std::mt19937 random(12);
    std::uniform_int_distribution<int> pause(1000, 20000); // microseconds of saving before the kill
    int32_t lastLevel = 1;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(root);
        usleep(static_cast<useconds_t>(pause(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        if (!std::filesystem::exists(RecordFile())) continue; // killed before its first save
        JsonData record;
        const std::vector<std::string> problems = ReadJsonText(Stored(), record);
        ASSERT_TRUE(problems.empty()) << "after kill " << kill << ": " << problems.front();
        ASSERT_GE(record.PlayerData.level, lastLevel) << "after kill " << kill;
        lastLevel = record.PlayerData.level;
    }
    EXPECT_GT(lastLevel, 1) << "no save was made between the kills";
    EXPECT_TRUE(Backups().empty());
}

} // namespace
} // namespace Frame
