#include "engine/storage/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/system/Clock.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace Engine {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets a fresh, empty store folder.
class PreferenceStoreTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        PreferenceStore::UseFolder(root);
        Log::ClearCaptured();
    }
    void TearDown() override {
        PreferenceStore::Reset();
        ResetAllStatics();
        // Give back write access a test took away, so that everything can be removed.
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_directory())
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }

    // Forgets what the store holds in memory, as a new run of the game would.
    void Reopen(const fs::path& folder) { PreferenceStore::UseFolder(folder); }

    fs::path root;
};

TEST_F(PreferenceStoreTest, TextIsStoredAsItStandsInTheKeysFile) {
    const std::string text = "{\n    \"level\": 3\n}";
    EXPECT_FALSE(PreferenceStore::HasKey("Plinkaroo"));
    EXPECT_EQ(PreferenceStore::GetString("Plinkaroo", "none"), "none");

    EXPECT_TRUE(PreferenceStore::SetString("Plinkaroo", text));
    EXPECT_EQ(ReadText(root / "Plinkaroo.pref"), text);
    EXPECT_EQ(FileNames(root), std::vector<std::string>{"Plinkaroo.pref"});

    Reopen(root);
    EXPECT_TRUE(PreferenceStore::HasKey("Plinkaroo"));
    EXPECT_EQ(PreferenceStore::GetString("Plinkaroo"), text);
}

TEST_F(PreferenceStoreTest, AMissingFolderIsCreated) {
    const fs::path nested = root / "a" / "b";
    Reopen(nested);
    EXPECT_TRUE(PreferenceStore::SetString("key", "value"));
    EXPECT_EQ(ReadText(nested / "key.pref"), "value");
}

TEST_F(PreferenceStoreTest, KeysThatAreNotPlainNamesAreRefused) {
    const std::string longKey(201, 'k');
    for (const std::string key : {"", ".hidden", "..", "../escape", "a/b", "/abs", "a b", "a\\b",
                                  "caf\xc3\xa9", "a\nb", longKey.c_str()}) {
        Log::ClearCaptured();
        EXPECT_FALSE(PreferenceStore::IsValidKey(key)) << key;
        EXPECT_FALSE(PreferenceStore::SetString(key, "x")) << key;
        EXPECT_EQ(PreferenceStore::GetString(key, "fallback"), "fallback") << key;
        EXPECT_EQ(Log::CountCaptured(LogLevel::Error, "Preference key refused"), 2) << key;
    }
    EXPECT_TRUE(FileNames(root).empty());
    EXPECT_FALSE(fs::exists(root.parent_path() / "escape.pref"));

    EXPECT_TRUE(PreferenceStore::SetString("Save_2.v-1", "ok"));
    EXPECT_EQ(PreferenceStore::GetString("Save_2.v-1"), "ok");
}

TEST_F(PreferenceStoreTest, AWriteInterruptedBeforeTheRenameLeavesTheOldText) {
    ASSERT_TRUE(PreferenceStore::SetString("Plinkaroo", "old record"));

    fs::path temporary;
    PreferenceStore::SetBeforeRenameHook([&](const fs::path& file) {
        temporary = file;
        return false;
    });
    EXPECT_FALSE(PreferenceStore::SetString("Plinkaroo", "new record"));
    EXPECT_EQ(ReadText(temporary), "new record"); // the new text was complete on disk…
    PreferenceStore::SetBeforeRenameHook(nullptr);

    Reopen(root); // …but after the "crash" the old record is what a new run reads.
    EXPECT_EQ(PreferenceStore::GetString("Plinkaroo"), "old record");

    // The leftover temporary file does not stand in the way of the next write.
    EXPECT_TRUE(PreferenceStore::SetString("Plinkaroo", "newer record"));
    Reopen(root);
    EXPECT_EQ(PreferenceStore::GetString("Plinkaroo"), "newer record");
    EXPECT_EQ(FileNames(root), std::vector<std::string>{"Plinkaroo.pref"});
}

// The file is written only when it would change: a write that did not reach the disk, or a
// file changed behind a reopened store, is written again.
TEST_F(PreferenceStoreTest, StoringTheTextTheFileHoldsWritesNothing) {
    int writes = 0;
    bool stop = false;
    PreferenceStore::SetBeforeRenameHook([&](const fs::path&) {
        ++writes;
        return !stop;
    });
    EXPECT_TRUE(PreferenceStore::SetString("Plinkaroo", "record"));
    EXPECT_TRUE(PreferenceStore::SetString("Plinkaroo", "record"));
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(PreferenceStore::SetString("Plinkaroo", "other"));
    EXPECT_TRUE(PreferenceStore::SetString("Plinkaroo", "record"));
    EXPECT_EQ(writes, 3);

    stop = true; // this one never reaches the file
    EXPECT_FALSE(PreferenceStore::SetString("Plinkaroo", "lost"));
    stop = false;
    EXPECT_TRUE(PreferenceStore::SetString("Plinkaroo", "lost"));
    EXPECT_EQ(writes, 5);
    EXPECT_EQ(ReadText(root / "Plinkaroo.pref"), "lost");

    // What a reopened store reads is what the file holds: storing it again writes nothing,
    // storing what was there before the file changed writes it back.
    std::ofstream(root / "Plinkaroo.pref", std::ios::trunc) << "changed";
    Reopen(root);
    PreferenceStore::SetBeforeRenameHook([&](const fs::path&) { return ++writes > 0; });
    EXPECT_EQ(PreferenceStore::GetString("Plinkaroo"), "changed");
    EXPECT_TRUE(PreferenceStore::SetString("Plinkaroo", "changed"));
    EXPECT_EQ(writes, 5);
    EXPECT_TRUE(PreferenceStore::SetString("Plinkaroo", "lost"));
    EXPECT_EQ(writes, 6);
    EXPECT_EQ(ReadText(root / "Plinkaroo.pref"), "lost");
}

// A scratch folder is written as any other, only without flushing.
TEST_F(PreferenceStoreTest, AScratchFolderKeepsItsTextsInTheirFiles) {
    PreferenceStore::UseScratchFolder(root);
    EXPECT_TRUE(PreferenceStore::SetString("Plinkaroo", "first"));
    EXPECT_TRUE(PreferenceStore::SetString("Plinkaroo", "second"));
    EXPECT_TRUE(PreferenceStore::Backup("Plinkaroo").has_value());
    EXPECT_EQ(ReadText(root / "Plinkaroo.pref"), "second");
    EXPECT_EQ(FileNames(root).size(), 2u); // the record and its backup, no temporary file
    Reopen(root);
    EXPECT_EQ(PreferenceStore::GetString("Plinkaroo"), "second");
}

TEST_F(PreferenceStoreTest, BackupsAreNamedWithTheTimeAndNeverOverwritten) {
    Clock::SetFixed({2026, 3, 7, 9, 5, 30});
    EXPECT_FALSE(PreferenceStore::Backup("Plinkaroo").has_value()); // nothing to keep yet

    ASSERT_TRUE(PreferenceStore::SetString("Plinkaroo", "first"));
    const auto first = PreferenceStore::Backup("Plinkaroo");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, root / "Plinkaroo.20260307-090530.bak");

    ASSERT_TRUE(PreferenceStore::SetString("Plinkaroo", "second"));
    const auto second = PreferenceStore::Backup("Plinkaroo");
    const auto third = PreferenceStore::Backup("Plinkaroo");
    ASSERT_TRUE(second.has_value() && third.has_value());
    EXPECT_EQ(*second, root / "Plinkaroo.20260307-090530-2.bak");
    EXPECT_EQ(*third, root / "Plinkaroo.20260307-090530-3.bak");

    EXPECT_EQ(ReadText(*first), "first");
    EXPECT_EQ(ReadText(*second), "second");
    EXPECT_EQ(ReadText(root / "Plinkaroo.pref"), "second");
    EXPECT_EQ(FileNames(root).size(), 4u); // no temporary file is left behind
}

// A folder the store cannot write to, made in one of two ways. chmod does not stop root, so
// the read-only case is skipped when a file can still be created in it.
enum class Unwritable { ParentIsAFile, ReadOnlyFolder };

class UnwritableFolderTest : public PreferenceStoreTest, public testing::WithParamInterface<Unwritable> {};

TEST_P(UnwritableFolderTest, ValuesStayInMemoryWithOneWarning) {
    fs::path folder;
    if (GetParam() == Unwritable::ParentIsAFile) {
        std::ofstream(root / "file") << "x";
        folder = root / "file" / "prefs";
    } else {
        folder = root / "locked";
        fs::create_directory(folder);
        Reopen(folder);
        ASSERT_TRUE(PreferenceStore::SetString("Plinkaroo", "on disk"));
        chmod(folder.c_str(), 0500);
        if (std::ofstream(folder / "probe")) GTEST_SKIP() << "chmod does not stop writes for this user";
    }
    Reopen(folder);
    Log::ClearCaptured();

    EXPECT_FALSE(PreferenceStore::SetString("Plinkaroo", "one"));
    EXPECT_FALSE(PreferenceStore::SetString("Plinkaroo", "two"));
    EXPECT_FALSE(PreferenceStore::Backup("Plinkaroo").has_value());
    EXPECT_EQ(PreferenceStore::GetString("Plinkaroo"), "two");
    EXPECT_EQ(Log::CountCaptured(LogLevel::Warning), 1);
    EXPECT_EQ(Log::CountCaptured(LogLevel::Warning, "kept in memory"), 1);

    if (GetParam() == Unwritable::ReadOnlyFolder) {
        EXPECT_EQ(ReadText(folder / "Plinkaroo.pref"), "on disk");
        EXPECT_EQ(FileNames(folder), std::vector<std::string>{"Plinkaroo.pref"});
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, UnwritableFolderTest,
                         testing::Values(Unwritable::ParentIsAFile, Unwritable::ReadOnlyFolder));

} // namespace
} // namespace Engine
