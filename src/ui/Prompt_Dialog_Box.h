#pragma once
// Prompt tiles: short notices that float up over the screen.
#include "engine/scene/Component.h"

class Prompt_Dialog_Box : public Engine::Behaviour<Prompt_Dialog_Box> {};
