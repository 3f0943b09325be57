#pragma once
// The lightning bolt template that the lightning controller clones for every strike:
//
//   LightningBoltPrefab    LineRenderer (pale blue, thin), LightningBolt
namespace Engine {
class GameObject;
class World;
} // namespace Engine

// Builds the template, registers it under "Prefabs/Levels/LightningBoltPrefab" and returns it.
Engine::GameObject* BuildLightningTemplate(Engine::World& world);
