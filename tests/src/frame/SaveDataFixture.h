#pragma once
// A fresh game over an empty preference store in a temporary folder, with the clock fixed and
// the system language set, for tests of the save record. The world holds the message center.
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/system/Clock.h"
#include "engine/system/SystemInfo.h"
#include "frame/GameData.h"
#include "frame/MessageCenter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace Frame::Testing {

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SaveDataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ResetAllStatics();
        std::string pattern = (std::filesystem::temp_directory_path() / "save-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        Engine::PreferenceStore::UseFolder(root);
        Engine::Clock::SetFixed({2026, 3, 7, 9, 5, 30});
        Engine::SystemInfo::SetSystemLanguage("English");
        Engine::Log::ClearCaptured();
    }
    void TearDown() override {
        Engine::PreferenceStore::Reset();
        Engine::ResetAllStatics();
        std::filesystem::remove_all(root);
    }

    std::filesystem::path RecordFile() const { return root / "Plinkaroo.pref"; }
    std::string Stored() const { return ReadText(RecordFile()); }
    // Puts a text in the store as an earlier run of the game left it.
    void StoreText(const std::string& text) {
        std::ofstream(RecordFile(), std::ios::binary) << text;
        Engine::PreferenceStore::UseFolder(root);
    }
    std::vector<std::filesystem::path> Backups() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(root))
            if (entry.path().extension() == ".bak") found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }
    static Player& PlayerRecord() { return GameData::Instance()->JsonData.PlayerData; }
    // Messages posted and not yet delivered, in posting order.
    static const std::vector<MessagePtr>& Posted() { return MessageCenter::Instance()->m_temp_messages; }

    Engine::World world;
    std::filesystem::path root;
};

} // namespace Frame::Testing
