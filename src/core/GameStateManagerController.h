#pragma once
// Marks the game state machine's place in the scene. The machine itself is static and is
// switched by the parts of the game that end a phase of play, so this carries no behaviour.
#include "engine/scene/Component.h"

class GameStateManagerController : public Engine::Behaviour<GameStateManagerController> {};
