#pragma once
// The global phase of play. Every frame step reads it and decides for itself what to do; the
// parts of the game that end a phase switch it.
//
// Every switch is refused while the state is GAMEOVER (the loss sequence is running), except
// Init, Pause, Unpause and the win and loss sequences themselves. Both sequences end in Init,
// so after a win or a loss the state is PAUSED with PREINSERTION saved.
#include <cstdint>

#include "engine/core/Statics.h"

namespace States::Game {

enum class GameState : int32_t {
    PREINSERTION = 0,
    SHOOTING = 1,
    DISPERSING = 2,
    RESETTING = 3,
    EAT = 4,
    COMBINE = 5,
    CHECKPOINT = 6,
    PAUSED = 7,
    MOVEBACK = 8,
    Prop = 9,
    Trigger = 10,
    MOVEFRONT = 11,
    WON = 12,
    GAMEOVER = 13,
};

class GameStateManager {
public:
    GameStateManager() = delete;

    // PAUSED, with PREINSERTION to return to; also over GAMEOVER.
    static void Init();
    // Saves the current state and pauses, unless already paused.
    static void Pause();
    // Back to the state saved by the last pause.
    static void Unpause();
    static GameState GetGameState();

    static void SwitchToShooting();
    static void SwitchToDispersing();
    static void SwitchToProp();
    static void SwitchToTrigger();
    static void SwitchToEat();
    static void SwitchToCombine();
    static void SwitchToMoveBack();
    static void SwitchToPreInsertion();
    static void SwitchToResetting();
    static void SwitchToCheckpoint();

    // The win sequence: "Win" sound, WON, the player's level up by one, cannon hidden, frog's
    // win animation, win panel, then Init.
    static void SwitchToWon();
    // The loss sequence, unless it is already running: "Lose" sound, GAMEOVER, cannon hidden,
    // frog's dying animation, lose panel, then Init.
    static void SwitchToGameover();

private:
    static void SetGameState(GameState state);

    struct State {
        GameState currentGameState = GameState::PREINSERTION;
        GameState prePauseGameState = GameState::PREINSERTION;
    };
    static Engine::ResettableStatic<State> state;
};

} // namespace States::Game
