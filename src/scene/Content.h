#pragma once
// Everything the play loads by resource path, made in code: the pictures, the ball, the level
// layouts, the effects, the lightning bolt, the notice, the ball materials and the game font.
namespace Engine {
class World;
}

// Builds every template and asset and registers it in the world's resources registry. Run
// once per world, before the scene objects that load them are made.
void RegisterContent(Engine::World& world);
