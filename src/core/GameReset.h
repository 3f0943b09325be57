#pragma once
// A fresh game in the same process: every static manager, scene instance and singleton back
// to its start, and the log switched on again. The player's stored data is left alone; scene
// objects live in their world, so a fresh game also takes a fresh Engine::World.
void ResetGame();
