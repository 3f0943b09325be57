#pragma once
// The small moving pieces a scene may place: a jelly that wobbles when touched, a spawner that
// squeezes out a ball every two seconds and a holder that shakes what it carries. Their
// machines are assets/Animations/Jelly.json, BallSpawner.json and ScreenShake.json; the
// motion moves each piece's "Body" (the holder: itself), never what the game reads.
//
//   Jelly          BoxCollider (trigger), Animator "Idle", "Jelly_Hit", Jelly_anim
//   └─ Body        MeshRenderer, a translucent jelly
//   BallSpawner    BallSpawner dropping `ball`, Animator "Drop" (one pass per drop)
//   └─ Body        MeshRenderer
//   ScreenShake    ScreenShake, Animator "Idle", "Shake"
namespace Engine {
class GameObject;
class World;
} // namespace Engine

Engine::GameObject* BuildJelly(Engine::World& world);
Engine::GameObject* BuildBallSpawner(Engine::World& world, Engine::GameObject* ball);
Engine::GameObject* BuildScreenShake(Engine::World& world);
