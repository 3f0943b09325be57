/*
 * Drives GameStateManager's static switches and reads back the state, the player's level and the
 * calls that reach the scene objects. The plain switches are checked from one table, while winning
 * and losing need the cast built by MakeCast, because they also play a sound, hide the cannon
 * model and ask for a result panel. Those two sequences end paused, so the state they pass through
 * can only be seen from inside, which is what the hide callback on the cannon model is for. State,
 * level and sound list are global, so the tests compare with a level read beforehand.
 */
#include "core/GameStateManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cannon/CanonController.h"
#include "frame/GameData.h"
#include "frame/SoundManager.h"
#include "fx/FrogAnimatorManger.h"
#include "support/GameTest.h"
#include "ui/CanvasManager.h"

using States::Game::GameState;
using States::Game::GameStateManager;

namespace {

// Runs a check at the moment its object is hidden: the cannon model is hidden inside the win
// and loss sequences, so this sees the state those sequences hold.
class HideProbe : public Engine::Behaviour<HideProbe> {
public:
    // Stays empty unless a test sets it, so hiding the model in the other tests does nothing
    // extra. It must be set before the win or loss is started, since the hiding happens within
    // that call.
    std::function<void()> onHide;
    void OnDisable() override {
        if (onHide) onHide();
    }
};

// One row of the table of plain switches: the name labels a failure, the function is called, and
// the result is the state expected when the game was in PREINSERTION before.
struct Switch {
    const char* name;
    void (*call)();
    GameState result; // from PREINSERTION
};

// Winning and losing are left out because they finish in PAUSED instead of a state of their own.
// SwitchToCheckpoint has no state of its own here either: it is expected to give PREINSERTION, the
// same as SwitchToPreInsertion.
const std::vector<Switch> kSwitches = {
    {"Shooting", GameStateManager::SwitchToShooting, GameState::SHOOTING},
    {"Dispersing", GameStateManager::SwitchToDispersing, GameState::DISPERSING},
    {"Prop", GameStateManager::SwitchToProp, GameState::Prop},
    {"Trigger", GameStateManager::SwitchToTrigger, GameState::Trigger},
    {"Eat", GameStateManager::SwitchToEat, GameState::EAT},
    {"Combine", GameStateManager::SwitchToCombine, GameState::COMBINE},
    {"MoveBack", GameStateManager::SwitchToMoveBack, GameState::MOVEBACK},
    {"Resetting", GameStateManager::SwitchToResetting, GameState::RESETTING},
    {"PreInsertion", GameStateManager::SwitchToPreInsertion, GameState::PREINSERTION},
    {"Checkpoint", GameStateManager::SwitchToCheckpoint, GameState::PREINSERTION},
};

class GameStateManagerTest : public GameTesting::GameTest {
protected:
    // The play scene's end-of-level cast: the cannon with its model and waiting balls, the
    // frog and the canvas.
    void MakeCast() {
        // The model has to be assigned to frogCanon, as the tests read its active flag through
        // that field. The probe sits on this same model, so hiding it runs the callback.
        Engine::GameObject* canonObject = Make("Canon");
        canon = canonObject->AddComponent<Controllers::CanonController>();
        Engine::GameObject* model = Make("FrogCanon", canonObject);
        probe = model->AddComponent<HideProbe>();
        canon->frogCanon = model;
        previewBall = Make("PreviewBall", canonObject);
        nextBall = Make("NextBall", canonObject);
        frog = Make("Frog")->AddComponent<FrogAnimatorManger>();
        canvas = Make("Canvas")->AddComponent<CanvasManager>();
    }

    // Gives a copy of the number, so a value taken before a win does not move along with the
    // record.
    static int PlayerLevel() { return Frame::GameData::Instance()->JsonData.PlayerData.level; }
    static const std::vector<Frame::SoundManager::PlayOnceRequest>& Sounds() {
        return Frame::SoundManager::Instance()->playOnceRequests;
    }
    static void ExpectEndSound(const Frame::SoundManager::PlayOnceRequest& request, const char* name) {
        EXPECT_EQ(request.name, name);
        EXPECT_EQ(request.volume, 1.0f);
        EXPECT_FALSE(request.loop);
        EXPECT_FALSE(request.hasCallBack);
        EXPECT_FALSE(request.fade);
        EXPECT_FALSE(request.music);
    }

    Controllers::CanonController* canon = nullptr;
    HideProbe* probe = nullptr;
    // The balls are held by handles and not by plain pointers because the end of a level removes
    // them: a handle can still be tested afterwards, when it converts to false.
    Engine::Handle<Engine::GameObject> previewBall;
    Engine::Handle<Engine::GameObject> nextBall;
    FrogAnimatorManger* frog = nullptr;
    CanvasManager* canvas = nullptr;
};

TEST_F(GameStateManagerTest, StartsInPreInsertionAndInitPausesWithPreInsertionSaved) {
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PREINSERTION);
    // Moving to EAT first tells two cases apart: had Init saved the current state, the Unpause
    // below would bring back EAT and not PREINSERTION.
    GameStateManager::SwitchToEat();
    GameStateManager::Init();
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PAUSED);
    GameStateManager::Unpause();
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PREINSERTION);
}

TEST_F(GameStateManagerTest, EachSwitchSetsItsState) {
    for (const Switch& each : kSwitches) {
        SCOPED_TRACE(each.name);
        // Init followed by Unpause returns to PREINSERTION, so each row starts from the same state
        // whatever the row before it left behind.
        GameStateManager::Init();
        GameStateManager::Unpause();
        each.call();
        EXPECT_EQ(GameStateManager::GetGameState(), each.result);
    }
}

TEST_F(GameStateManagerTest, PausingTwiceKeepsTheStateSavedByTheFirstPause) {
    GameStateManager::SwitchToShooting();
    GameStateManager::Pause();
    // If this second call saved the current state again, it would store PAUSED over SHOOTING, and
    // Unpause could no longer leave the pause.
    GameStateManager::Pause();
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PAUSED);
    GameStateManager::Unpause();
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::SHOOTING);
}

TEST_F(GameStateManagerTest, WinPlaysItsSoundRaisesTheLevelShowsTheResultAndEndsPaused) {
    MakeCast();
    GameStateManager::SwitchToShooting();
    const int level = PlayerLevel();
    GameState stateWhileHiding = GameState::PREINSERTION;
    // The callback runs while SwitchToWon is still on the stack, so capturing locals by reference
    // is fine for the call below.
    probe->onHide = [&] { stateWhileHiding = GameStateManager::GetGameState(); };

    GameStateManager::SwitchToWon();

    EXPECT_EQ(stateWhileHiding, GameState::WON);
    // An ASSERT and not an EXPECT, because the next line indexes the first request and must not
    // run on an empty list.
    ASSERT_EQ(Sounds().size(), 1u);
    ExpectEndSound(Sounds()[0], "Win");
    EXPECT_EQ(PlayerLevel(), level + 1);
    EXPECT_FALSE(canon->frogCanon->ActiveSelf());
    EXPECT_EQ(frog->winPlays, 1);
    EXPECT_EQ(frog->diePlays, 0);
    EXPECT_EQ(canvas->winPanelRequests, std::vector<bool>{true});
    EXPECT_TRUE(canvas->losePanelRequests.empty());
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PAUSED);
    // The state saved beneath the closing pause is PREINSERTION, not the SHOOTING that was current
    // when the win began, so resuming starts from a fresh turn.
    GameStateManager::Unpause();
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PREINSERTION);

    // The balls are looked at only after a frame step, by which time both must be gone.
    Step();
    EXPECT_FALSE(previewBall);
    EXPECT_FALSE(nextBall);
}

TEST_F(GameStateManagerTest, WinningTwiceRaisesTheLevelTwice) {
    MakeCast();
    const int level = PlayerLevel();
    GameStateManager::SwitchToWon();
    // The first win has left the game in PAUSED, and that does not block the second: level, sound
    // and animation all count two.
    GameStateManager::SwitchToWon();
    EXPECT_EQ(PlayerLevel(), level + 2);
    EXPECT_EQ(Sounds().size(), 2u);
    EXPECT_EQ(frog->winPlays, 2);
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PAUSED);
}

TEST_F(GameStateManagerTest, LossPlaysItsSoundShowsTheResultAndEndsPaused) {
    MakeCast();
    GameStateManager::SwitchToEat();
    const int level = PlayerLevel();

    GameStateManager::SwitchToGameover();

    ASSERT_EQ(Sounds().size(), 1u);
    ExpectEndSound(Sounds()[0], "Lose");
    // Only a win changes the level; a loss leaves it as it was.
    EXPECT_EQ(PlayerLevel(), level);
    EXPECT_FALSE(canon->frogCanon->ActiveSelf());
    EXPECT_EQ(frog->diePlays, 1);
    EXPECT_EQ(frog->winPlays, 0);
    EXPECT_EQ(canvas->losePanelRequests, std::vector<bool>{true});
    EXPECT_TRUE(canvas->winPanelRequests.empty());
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PAUSED);
    GameStateManager::Unpause();
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PREINSERTION);

    Step();
    EXPECT_FALSE(previewBall);
    EXPECT_FALSE(nextBall);
}

TEST_F(GameStateManagerTest, WhileTheLossRunsOnlyInitPauseAndUnpauseAct) {
    MakeCast();
    std::vector<std::string> accepted;
    bool pauseActed = false;
    // These calls are made from within the running loss sequence, so they test what happens when a
    // switch is asked for halfway through it.
    probe->onHide = [&] {
        // A failed ASSERT returns from this lambda only, not from the test. pauseActed then stays
        // false, so the check after the sequence fails as well.
        ASSERT_EQ(GameStateManager::GetGameState(), GameState::GAMEOVER);
        for (const Switch& each : kSwitches) {
            each.call();
            // The state is not put back after a switch that got through, so the rows after it may
            // be listed too. The first name in the list is the one to look at.
            if (GameStateManager::GetGameState() != GameState::GAMEOVER) accepted.push_back(each.name);
        }
        GameStateManager::SwitchToGameover(); // already running: returns at once
        GameStateManager::Pause();
        pauseActed = GameStateManager::GetGameState() == GameState::PAUSED;
        GameStateManager::Unpause();
        // The pause must give back GAMEOVER, so that the rest of the sequence goes on in the state
        // it began with.
        EXPECT_EQ(GameStateManager::GetGameState(), GameState::GAMEOVER);
    };

    GameStateManager::SwitchToGameover();

    EXPECT_EQ(accepted, std::vector<std::string>{});
    EXPECT_TRUE(pauseActed);
    // One sound and one animation show that the nested SwitchToGameover did not start a second
    // run.
    EXPECT_EQ(Sounds().size(), 1u);
    EXPECT_EQ(frog->diePlays, 1);
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PAUSED);
}

TEST_F(GameStateManagerTest, ALossAfterTheFirstHasEndedRunsAgain) {
    MakeCast();
    GameStateManager::SwitchToGameover();
    // The block on a repeated loss lasts only while the first is running. That one has ended in
    // PAUSED, so this call runs in full.
    GameStateManager::SwitchToGameover();
    EXPECT_EQ(Sounds().size(), 2u);
    EXPECT_EQ(canvas->losePanelRequests, (std::vector<bool>{true, true}));
}

TEST_F(GameStateManagerTest, EndsOfLevelWithoutCannonFrogOrCanvasStillEndPaused) {
    const int level = PlayerLevel();
    // MakeCast is not called here, so there is no cannon, frog or canvas to find. The sound, the
    // level and the final pause must not depend on them.
    GameStateManager::SwitchToWon();
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PAUSED);
    GameStateManager::Unpause();
    GameStateManager::SwitchToGameover();
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::PAUSED);
    // The one level comes from the win, and the two sounds are one from each ending.
    EXPECT_EQ(PlayerLevel(), level + 1);
    EXPECT_EQ(Sounds().size(), 2u);
}

} // namespace
