#pragma once
// The numbered ball template that the spawner and the cannon clone for every ball.
//
//   NumberBall                 NumberNode, PathFollower, NodeMotor, trigger, kinematic body
//   ├─ Shadow                  SpriteRenderer, the soft shadow under the ball
//   ├─ dataBall                the numbered body group
//   │  ├─ JellyBox             Animator with the states and flags "Idle", "Move", "Stop"
//   │  │  └─ Body              SkinnedMeshRenderer, the jelly body
//   │  └─ Digits               the digit group, turned half a turn about the vertical so that
//   │     │                    numbers read left to right; sized to the digits shown
//   │     └─ num0 … num3       MeshRenderer each, the digit slots (off)
//   ├─ PropsBall               MeshRenderer, the prop model (hidden)
//   └─ iceFX, fireFX, ligFX, restFX, bombFX   the prop effects (hidden)
//
// The ball sits on the layer "NodeLayer", which is defined at index 8 if nobody has yet.
#include <string_view>

namespace Engine {
class GameObject;
class World;
} // namespace Engine

namespace BallTemplate {
inline constexpr std::string_view kPath = "Prefabs/Nodes/NumberBall";
inline constexpr int kNodeLayerIndex = 8;
// A plain ball's trigger is a little smaller than the ball, so that neighbours lying side by
// side in the chain do not touch; a prop ball's is enlarged by its look.
inline constexpr float kTriggerSize = 0.45f;

inline constexpr std::string_view kRootName = "NumberBall";
inline constexpr std::string_view kDataBallName = "dataBall";
inline constexpr std::string_view kJellyBoxName = "JellyBox";
inline constexpr std::string_view kBodyName = "Body";
inline constexpr std::string_view kDigitGroupName = "Digits";
inline constexpr std::string_view kPropsBallName = "PropsBall";
inline constexpr std::string_view kShadowName = "Shadow";
// Digit slot i is named "num" followed by i.
inline constexpr std::string_view kDigitPrefix = "num";
} // namespace BallTemplate

// Builds the template, registers it under BallTemplate::kPath and returns it.
Engine::GameObject* BuildBallTemplate(Engine::World& world);
