#pragma once
// The effect templates: a particle system each, registered under its resource path
// (the Prefab_ paths of Constant under "Prefabs/FX/").
namespace Engine {
class World;
}

// Builds every effect template and registers it in the world's resources registry.
void RegisterFxTemplates(Engine::World& world);
