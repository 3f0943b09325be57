/*
 * Starts levels through LoadCellData in a small play scene and checks what reaches the other
 * parts: the row chosen, the layout shown, the tuning, the music and the first ball. SetUp builds
 * the scene without the loader; StartLoader then stores the player, adds the loader and runs one
 * frame, after which the level stands ready but paused. Restart tests call the loader's own steps
 * in the order a result panel does: DestroyPlanes, a short wait, InitCurrentCellData, InitStart.
 * Much of the outcome is read from shared state, namely NodeManager's statics, the sound requests
 * and the captured log.
 */
#include "levels/LoadCellData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "cannon/CanonController.h"
#include "chain/NodeDestroyer.h"
#include "chain/NodeManager.h"
#include "chain/NodeSpawner.h"
#include "core/Constant.h"
#include "core/GameStateManager.h"
#include "core/NodeManagerHandler.h"
#include "core/References.h"
#include "engine/core/Log.h"
#include "engine/path/PathCreator.h"
#include "frame/AssetsFolder.h"
#include "frame/GameData.h"
#include "frame/SoundManager.h"
#include "fx/FrogAnimatorManger.h"
#include "fx/FrogCannonAnimatorManger.h"
#include "levels/SpeedAdjuster.h"
#include "scene/BallTemplate.h"
#include "scene/LevelTemplates.h"
#include "support/ChainFixture.h"
#include "support/GameTest.h"

namespace {

using Controllers::CanonController;
using Nodes::NodeManager;
using Nodes::NodeSpawner;
using States::Game::GameState;
using States::Game::GameStateManager;

// Row i serves level i + 1 and deals i + 1 balls of value 2 and two of value 4; its tuning
// differs from every default. No prop kind unlocks before level 100.
CellData TableOfRows(int rows) {
    CellData table;
    for (int i = 0; i < rows; ++i) {
        CellData::Item& row = table.m_Items.emplace_back();
        row.levNo = i + 1;
        row.data_2 = i + 1;
        row.data_4 = 2;
        row.startAmount = 2;
        // Alternates so that neighbouring rows differ: levels 1 and 3 start at distance 1, level 2
        // at distance 2.
        row.initDistance = 1 + i % 2;
        row.startperiod = 0.4f;
        row.period = 0.7f;
        row.startSpeed = 2.2f;
        row.travelSpeed = 0.6f;
        row.flySpeed = 11;
        row.disperseSpeed = 2.1f;
        row.resetSpeed = 2.4f;
        row.forzenTime = 2.5f;
        row.idleTime = 0.45f;
        row.jumpTime = 0.15f;
        row.jumpSpeed = 1.25f;
    }
    // The highest level these tests play is 42, so at 100 the prop kinds stay locked and no prop
    // can disturb the expected counts and values.
    table.startFrozenLevel = table.startFireLevel = table.startLightLevel = table.startArrayLevel =
        table.startBombLevel = 100;
    table.forezenNo = 3;
    table.backTime6 = 2.5f;
    table.movebackSpeed2 = 1.8f;
    return table;
}

// The play scene's parts that a level start reaches: the layout templates, the chain's
// destroyer and handler, the relay, the spawner, the cannon with the door and the characters.
// The loader itself is added by each test, for the player's level it sets.
class LoadCellDataTest : public GameTesting::GameTest {
protected:
    // The base SetUp runs first because the parts below are built into its world. The ball
    // template has to exist before the cannon is set up, since spawner and cannon share the one
    // object. The loader is left out: its first frame starts a level, which needs these parts and
    // the player's level in place.
    void SetUp() override {
        GameTest::SetUp();
        RegisterLevelTemplates(world);
        ChainTesting::RegisterDeathEffects(world);
        Make("NodeDestroyer")->AddComponent<Nodes::NodeDestroyer>();
        Make("NodeManagerHandler")->AddComponent<NodeManagerHandler>();
        relay = Make("SpeedAdjuster")->AddComponent<SpeedAdjuster>();
        spawner = Make("NodeSpawner")->AddComponent<NodeSpawner>();
        spawner->numberBall = BuildBallTemplate(world);
        Make("Door", Make("BG"));
        Engine::GameObject* canonObject = Make("Canon");
        canon = canonObject->AddComponent<CanonController>();
        canon->nodeTemplate = spawner->numberBall;
        frogCanon = Make("FrogCanon", canonObject)->AddComponent<FrogCannonAnimatorManger>();
        frog = Make("Frog")->AddComponent<FrogAnimatorManger>();
    }

    // Writes to the shared GameData and saves it. Leaving out lose sets the losses back to 0, so a
    // call that just changes the level also clears an earlier count.
    static void SetPlayer(int level, int lose = 0) {
        Frame::GameData* data = Frame::GameData::Instance();
        data->JsonData.PlayerData.level = level;
        data->JsonData.PlayerData.lose = lose;
        data->SaveJson();
    }

    // The loader for a player at `level`, through its first frame.
    LoadCellData* StartLoader(int level, CellData table = TableOfRows(20)) {
        // The player has to be stored before the step below, because the loader picks its row and
        // layout by that level in its first frame.
        SetPlayer(level);
        loader = Make("LoadCellData")->AddComponent<LoadCellData>(std::move(table));
        Step();
        return loader;
    }

    // The scenery shown is layout `lev`, and the cannon stands at its place.
    void ExpectLayoutShown(int lev) const {
        // A failed ASSERT leaves this helper but not the test that called it. It keeps the lines
        // below from reaching through an empty reference.
        ASSERT_TRUE(loader->Gutter);
        EXPECT_EQ(loader->Gutter->name, "Gutter" + std::to_string(lev));
        EXPECT_EQ(loader->Gutter->tag, References::Tags::GUTTER);
        EXPECT_EQ(loader->Gutter->transform->Parent(), loader->transform);
        ASSERT_TRUE(loader->Plane);
        EXPECT_EQ(loader->Plane->name, CanonController::kFloorName);
        // Layouts count from 1 and canonPoss from 0, so layout 6 has its place at index 5.
        EXPECT_TRUE(Engine::Near(canon->transform->LocalPosition(), canon->canonPoss[lev - 1]));
    }

    static std::vector<std::string> Plays() {
        std::vector<std::string> names;
        for (const auto& play : Frame::SoundManager::Instance()->playOnceRequests)
            names.push_back(play.name);
        return names;
    }

    // Plain pointers to components that live on the world's objects; the fixture does not delete
    // them. The loader stays null until a test calls StartLoader.
    SpeedAdjuster* relay = nullptr;
    NodeSpawner* spawner = nullptr;
    CanonController* canon = nullptr;
    FrogCannonAnimatorManger* frogCanon = nullptr;
    FrogAnimatorManger* frog = nullptr;
    LoadCellData* loader = nullptr;
};

// The row is an index from 0, while level and layout count from 1. extraPerValue is how far the
// level lies past the last row: level 25 on 20 rows gives 5.
struct LevelCase {
    int level;
    int row;
    int layout; // 0: drawn from 1 … 5
    int extraPerValue;
};

class LoadCellDataLevelTest : public LoadCellDataTest, public ::testing::WithParamInterface<LevelCase> {};

// A table of 20 rows: levels up to 20 play their own row, later ones the last row with every
// ball count raised by the difference; levels up to 6 have their own layout.
TEST_P(LoadCellDataLevelTest, TheLevelPlaysItsRowOnItsLayout) {
    const LevelCase c = GetParam();
    StartLoader(c.level);

    EXPECT_EQ(loader->currentItem.levNo, c.row + 1);
    constexpr int kDealtValues = 9;
    // Row c.row deals c.row + 1 balls of value 2 and two of value 4. Level 25 plays row 19 with 5
    // more of each of the nine values: 20 + 2 + 9 * 5 = 67.
    EXPECT_EQ(loader->totalAmount, c.row + 1 + 2 + kDealtValues * c.extraPerValue);
    // The list keeps its full size although the first ball has been dealt from it; getCurrent
    // marks how far the dealing has come.
    EXPECT_EQ(loader->ballValues.size(), static_cast<size_t>(loader->totalAmount));
    if (c.layout != 0) {
        EXPECT_EQ(loader->lev, c.layout);
    } else {
        EXPECT_GE(loader->lev, 1);
        EXPECT_LE(loader->lev, 5);
    }
    ExpectLayoutShown(loader->lev);
    // The first ball is on the layout's gutter, at the row's distance.
    ASSERT_EQ(NodeManager::GetNodes().Count(), 1);
    const Nodes::NumberNode* first = NodeManager::GetNodes().First()->Value();
    EXPECT_EQ(first->pathFollower->gutterPath.Get(), loader->Gutter->GetComponent<Engine::PathCreator>());
    // Exact equality holds because the level starts paused, so the ball has not rolled on from
    // where it was placed.
    EXPECT_EQ(first->pathFollower->distanceTravelled, loader->currentItem.initDistance);
}

INSTANTIATE_TEST_SUITE_P(Levels, LoadCellDataLevelTest,
                         ::testing::Values(LevelCase{1, 0, 1, 0}, LevelCase{6, 5, 6, 0},
                                           LevelCase{20, 19, 0, 0}, LevelCase{25, 19, 0, 5}));

TEST_F(LoadCellDataTest, TheLevelStartHandsOverTheTuningAndWaitsForATap) {
    StartLoader(3);
    const CellData::Item& row = loader->currentItem;

    EXPECT_EQ(std::vector<float>({NodeManager::startSpeed, NodeManager::travelSpeed, NodeManager::flySpeed,
                                  NodeManager::disperseSpeed, NodeManager::resetSpeed}),
              std::vector<float>({2.2f, 0.6f, 11, 2.1f, 2.4f}));
    // The table's movebackSpeed2 feeds both this relay field and NodeManager's static of that
    // name, checked below.
    EXPECT_EQ(relay->movebackSpeed, 1.8f);
    EXPECT_EQ(std::vector<float>({NodeManager::forzenTime, NodeManager::idleTime, NodeManager::jumpTime,
                                  NodeManager::jumpSpeed}),
              std::vector<float>({2.5f, 0.45f, 0.15f, 1.25f}));
    EXPECT_EQ(NodeManager::backTime6, 2.5f);
    EXPECT_EQ(NodeManager::movebackSpeed2, 1.8f);
    EXPECT_EQ(NodeManager::forezenNo, 3);
    EXPECT_EQ(NodeManager::startBombLevel, 100);

    EXPECT_EQ(spawner->MaxAmount, loader->totalAmount);
    EXPECT_EQ(spawner->StartAmount, row.startAmount);
    EXPECT_EQ(spawner->InitDistance, row.initDistance);
    EXPECT_EQ(spawner->Period, row.period);
    EXPECT_EQ(spawner->StartPeriod, row.startperiod);
    EXPECT_TRUE(spawner->canSpawn);
    EXPECT_EQ(loader->getCurrent, 1);
    EXPECT_FALSE(loader->canWin);

    EXPECT_EQ(frog->initCalls, 1);
    EXPECT_EQ(frogCanon->currentAni, FrogCannonAnimatorManger::kIdle);
    // The waiting balls show the only value in the chain.
    const int firstValue = NodeManager::GetNodes().First()->Value()->value;
    EXPECT_EQ(canon->previewValue, firstValue);
    EXPECT_EQ(canon->nextValue, firstValue);
    EXPECT_TRUE(canon->parentTransform);

    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PAUSED);
    // Sixty frames are well beyond the start period of 0.4 s at 60 frames a second. The count
    // still being 1 shows that the pause holds the spawner back, although canSpawn is already
    // true.
    Step(60);
    EXPECT_EQ(NodeManager::GetNodes().Count(), 1);
    GameStateManager::Unpause();
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PREINSERTION);
}

// A result panel clears the chain and the scenery; the layout comes back 0.08 s later with the
// cannon at its place, and the panel's button starts the level on it. Level 6 always has its
// own layout; later levels draw theirs from the other five.
TEST_F(LoadCellDataTest, EachRestartBuildsTheLayoutOfItsLevel) {
    StartLoader(6);
    for (const int level : {6, 7, 13, 42}) {
        SCOPED_TRACE("level " + std::to_string(level));
        std::set<int> layouts;
        for (int restart = 0; restart < 15; ++restart) {
            // Set before the clearing, because the layout that comes back is chosen for the level
            // stored by then, ahead of the InitCurrentCellData call below.
            SetPlayer(level);
            loader->DestroyPlanes();
            EXPECT_FALSE(loader->Gutter);
            EXPECT_FALSE(loader->Plane);
            EXPECT_EQ(NodeManager::GetNodes().Count(), 0);
            // At 60 frames a second, 4 frames are 0.067 s and 6 are 0.1 s, so the two steps close
            // in on the 0.08 s delay from both sides.
            Step(4);
            EXPECT_FALSE(loader->Gutter);
            Step(2);
            ASSERT_TRUE(loader->Gutter);
            const Engine::GameObject* gutter = loader->Gutter.Get();
            const int lev = loader->lev;
            ExpectLayoutShown(lev);

            // The row is read before the start that uses it. Neither call may draw a layout again,
            // or the player would start on other scenery than the panel showed; the same address
            // and the same lev prove that.
            loader->InitCurrentCellData();
            loader->InitStart();
            EXPECT_EQ(loader->Gutter.Get(), gutter);
            EXPECT_EQ(loader->lev, lev);
            EXPECT_EQ(loader->currentItem.levNo, std::min(level, 20));
            layouts.insert(lev);
        }
        if (level == 6) {
            EXPECT_EQ(layouts, std::set<int>{6});
        } else {
            // Fifteen restarts drawing from five layouts make a single repeated result very
            // unlikely, so this fails if the draw is stuck.
            EXPECT_GT(layouts.size(), 1u);
            EXPECT_EQ(layouts.count(6), 0u);
        }
    }
}

TEST_F(LoadCellDataTest, EveryLevelStartStopsItsTrackAndDrawsAFreshOne) {
    StartLoader(1);
    auto* sound = Frame::SoundManager::Instance();
    ASSERT_EQ(sound->playOnceRequests.size(), 1u);
    // Taken as a copy, because InitStart below adds to the same list and a reference into it might
    // not survive the growth.
    const Frame::SoundManager::PlayOnceRequest play = sound->playOnceRequests[0];
    EXPECT_TRUE(play.loop);
    EXPECT_TRUE(play.music);
    EXPECT_EQ(play.name, Constant::sound.BGMSound(loader->bgmRnd));
    EXPECT_TRUE(sound->stopSoundRequests.empty());

    loader->InitStart();
    EXPECT_EQ(sound->stopSoundRequests, std::vector<std::string>{play.name});
    ASSERT_EQ(sound->playOnceRequests.size(), 2u);

    // Each draw is independent of the last: every track comes up, and the same one again.
    for (int i = 0; i < 60; ++i)
        loader->PlayBGM();
    const std::vector<std::string> plays = Plays();
    EXPECT_EQ(std::set<std::string>(plays.begin(), plays.end()),
              (std::set<std::string>{"BGM", "BGM2", "BGM3", "BGM4", "BGM5"}));
    EXPECT_NE(std::adjacent_find(plays.begin(), plays.end()), plays.end());
    // Two level starts and 60 further calls make 62 plays. Each stops the track before it, and the
    // first has none to stop, which leaves 61.
    EXPECT_EQ(sound->stopSoundRequests.size(), plays.size() - 1);
}

TEST_F(LoadCellDataTest, ARowThatDealsNoBallsGivesTheFirstBallTwo) {
    CellData table;
    // With just the distance set, the row's ball counts keep their defaults and the total comes to
    // 0, so the first ball finds nothing to take.
    table.m_Items.emplace_back().initDistance = 2;
    StartLoader(1, table);

    ASSERT_EQ(NodeManager::GetNodes().Count(), 1);
    EXPECT_EQ(NodeManager::GetNodes().First()->Value()->value, 2);
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error, "GetBallOutOfRange:0"), 1);
    EXPECT_EQ(loader->getCurrent, 0);
    EXPECT_TRUE(loader->IsOutOfNum());
    EXPECT_TRUE(loader->GetCanDie());
}

TEST_F(LoadCellDataTest, FiveLossesInAllMakeEveryLaterLevelALostOne) {
    StartLoader(1);
    const struct {
        int level, lose;
        bool lost;
    } cases[] = {{1, 4, false}, {1, 5, true}, {2, 5, true}, {30, 12, true}, {30, 4, false}};
    // The stored number of losses decides and not the level: 4 is not enough even at level 30,
    // while 5 is enough at level 1.
    for (const auto& c : cases) {
        SetPlayer(c.level, c.lose);
        loader->InitCurrentCellData();
        EXPECT_EQ(loader->IsLevelLose(), c.lost) << "level " << c.level << ", " << c.lose << " losses";
    }
}

TEST_F(LoadCellDataTest, ABadTableIsReportedOnceAndAFallbackLevelPlays) {
    const std::filesystem::path folder = dataFolder / "assets";
    std::filesystem::create_directories(folder / "Levels");
    std::ofstream(folder / "Levels" / "CellData.json")
        << R"({"m_Items": [{"data_2": 4}, {"data_4": "many"}]})";
    Frame::SetAssetsFolder(folder);
    const CellData table = LoadCellData::LoadTable();
    // Put back before the loader starts, since the folder made here holds a level table and no
    // layouts.
    Frame::SetAssetsFolder({});

    ASSERT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error), 1);
    const std::string& error = Engine::Log::Captured().back().text;
    EXPECT_NE(error.find("CellData.json"), std::string::npos) << error;
    EXPECT_NE(error.find("m_Items[1].data_4"), std::string::npos) << error;
    ASSERT_EQ(table.m_Items.size(), 1u);

    StartLoader(3, table);
    // One bad row rejects the whole table, including the readable row before it. The fallback row
    // deals 22 balls, and level 3 lies two past that single row, so nine values gain 2 each: 22 +
    // 18 = 40.
    EXPECT_EQ(loader->totalAmount, 22 + 2 * 9);
    EXPECT_EQ(NodeManager::GetNodes().Count(), 1);
    // Still the one error from LoadTable: playing on the fallback row reports nothing more.
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error), 1);
}

TEST_F(LoadCellDataTest, ATableWithoutRowsGetsTheFallbackRow) {
    StartLoader(1, CellData{});
    EXPECT_EQ(loader->cellData->m_Items.size(), 1u);
    // Level 1 plays the fallback row itself, so the count stays at 22 with nothing added.
    EXPECT_EQ(loader->totalAmount, 22);
}

} // namespace
