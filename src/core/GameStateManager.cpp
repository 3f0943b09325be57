/*
 * Keeps the phase of play as one current and one saved state in a resettable static. The plain
 * switches go through SetGameState, which holds the GAMEOVER lock, while Init, Pause, Unpause and
 * the loss sequence write the state directly. Winning and losing both finish with Init, which
 * lifts that lock.
 */
#include "core/GameStateManager.h"

#include <string_view>

#include "cannon/CanonController.h"
#include "core/Constant.h"
#include "frame/GameData.h"
#include "frame/SoundManager.h"
#include "fx/FrogAnimatorManger.h"
#include "ui/CanvasManager.h"

namespace States::Game {

Engine::ResettableStatic<GameStateManager::State> GameStateManager::state;

namespace {

// The end-of-level sound: once, full volume, as an effect.
void PlayEndSound(std::string_view name) {
    if (Frame::SoundManager* sound = Frame::SoundManager::Instance())
        sound->PlayOnce(name, 1, false, nullptr, false, false);
}

// The end of a level hides the cannon and shows the frog and a result panel; a scene without
// one of them (a test, the simulator) skips that step.
void HideCannon() {
    if (auto* canon = Controllers::CanonController::Instence()) canon->SetDieEmitter();
}

} // namespace

void GameStateManager::Init() {
    state->currentGameState = GameState::PAUSED;
    // Set here because the Pause below returns at once when the state is already PAUSED and would
    // save nothing.
    state->prePauseGameState = GameState::PREINSERTION;
    Pause();
}

void GameStateManager::Pause() {
    // A second pause would otherwise save PAUSED itself, and Unpause could no longer leave it.
    if (state->currentGameState == GameState::PAUSED) return;
    state->prePauseGameState = state->currentGameState;
    state->currentGameState = GameState::PAUSED;
}

void GameStateManager::Unpause() {
    state->currentGameState = state->prePauseGameState;
}

GameState GameStateManager::GetGameState() {
    return state->currentGameState;
}

void GameStateManager::SetGameState(GameState next) {
    // A switch asked for during GAMEOVER is dropped, not queued for later.
    if (state->currentGameState != GameState::GAMEOVER) state->currentGameState = next;
}

void GameStateManager::SwitchToShooting() {
    SetGameState(GameState::SHOOTING);
}

void GameStateManager::SwitchToDispersing() {
    SetGameState(GameState::DISPERSING);
}

void GameStateManager::SwitchToProp() {
    SetGameState(GameState::Prop);
}

void GameStateManager::SwitchToTrigger() {
    SetGameState(GameState::Trigger);
}

void GameStateManager::SwitchToEat() {
    SetGameState(GameState::EAT);
}

void GameStateManager::SwitchToCombine() {
    SetGameState(GameState::COMBINE);
}

void GameStateManager::SwitchToMoveBack() {
    SetGameState(GameState::MOVEBACK);
}

void GameStateManager::SwitchToPreInsertion() {
    SetGameState(GameState::PREINSERTION);
}

void GameStateManager::SwitchToResetting() {
    SetGameState(GameState::RESETTING);
}

void GameStateManager::SwitchToCheckpoint() {}

void GameStateManager::SwitchToWon() {
    PlayEndSound(Constant::sound.Sound_Win);
    SetGameState(GameState::WON);
    // The level is raised and saved before the win panel opens, so the panel can already read the
    // new number.
    Frame::GameData::Instance()->AddData(Frame::DataType::Level, 1);
    HideCannon();
    if (auto* frog = FrogAnimatorManger::Instance()) frog->PlayWin();
    if (auto* canvas = CanvasManager::Instance()) canvas->SetWinPanel(true);
    Init();
}

void GameStateManager::SwitchToGameover() {
    // Stops a call made from within the sequence. After Init the state is PAUSED, so a later call
    // runs the whole loss again.
    if (state->currentGameState == GameState::GAMEOVER) return;
    PlayEndSound(Constant::sound.Sound_Lose);
    // Set before the cannon, frog and panel are touched, so a plain switch they cause is refused.
    state->currentGameState = GameState::GAMEOVER;
    HideCannon();
    if (auto* frog = FrogAnimatorManger::Instance()) frog->PlayDie();
    if (auto* canvas = CanvasManager::Instance()) canvas->SetLosePanel(true);
    Init();
}

} // namespace States::Game
