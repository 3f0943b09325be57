#pragma once
// A fresh game for each test: statics and singletons reset, a new headless world stepped at
// 1/60 s, both random streams seeded, the clock and system language fixed, and the player's
// data kept in a temporary folder that is removed afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "core/GameReset.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/system/Clock.h"
#include "engine/system/SystemInfo.h"

namespace GameTesting {

class GameTest : public ::testing::Test {
protected:
    static constexpr uint64_t kSeed = 20260307;

    void SetUp() override {
        ResetGame();
        std::string pattern = (std::filesystem::temp_directory_path() / "plinkaroo-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dataFolder = pattern;
        Engine::PreferenceStore::UseFolder(dataFolder);
        Engine::Clock::SetFixed({2026, 3, 7, 9, 0, 0});
        Engine::SystemInfo::SetSystemLanguage("English");
        Engine::Random::SeedAll(kSeed);
        Engine::Log::ClearCaptured();
    }

    void TearDown() override {
        Engine::PreferenceStore::Reset();
        ResetGame();
        std::filesystem::remove_all(dataFolder);
    }

    void Step(int frames = 1) { driver.Step(frames); }

    Engine::GameObject* Make(std::string name, Engine::GameObject* parent = nullptr) {
        return world.CreateGameObject(std::move(name), parent ? parent->transform : nullptr);
    }

    Engine::World world;
    Engine::HeadlessDriver driver{world};
    std::filesystem::path dataFolder;
};

} // namespace GameTesting
