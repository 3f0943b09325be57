#pragma once
// The three animated characters of the play scene, built in code. Each state machine has one
// boolean flag per state, named after it; its first state is the rest state, entered while
// its flag is set and again once the flag of the state playing is cleared. The machines and
// their clips are assets/Animations/Frog.json, FrogTongue.json, FrogCanon.json and Human.json;
// their motion moves the models only (the bodies, the tongue, the cannon's model), never the
// objects the game places. The frog's "Die" also fades the eyes' layer in (its colour's alpha)
// once the controller has shown them, 0.267 s in.
//
//   Frog                  FrogAnimatorManger; hidden parts until a level ends
//   ├─ Frog               Animator: "Idle", "Win", "Die" (plays once)
//   │  └─ Body            SkinnedMeshRenderer with five materials, the eyes last ("_Opacity")
//   └─ Tongue             Animator: "Idle", "Die" (plays once); MeshRenderer
//
//   <cannon>
//   └─ FrogCanon          the cannon's model: MeshRenderer, Animator "Idle", "Shoot" (plays
//                         once, as long as the recoil), FrogCannonAnimatorManger
//
//   Human                 Animator: "Idle", "PutIn", "Win", "Lose"; HumanAnimatorManger
//   └─ Body               MeshRenderer
#include <string_view>

#include "engine/math/Vector3.h"

namespace Engine {
class GameObject;
class World;
} // namespace Engine

namespace CharacterTemplates {
inline constexpr std::string_view kFrogName = "Frog";
inline constexpr std::string_view kFrogCanonName = "FrogCanon";
inline constexpr std::string_view kHumanName = "Human";
inline constexpr std::string_view kBodyName = "Body";
// Beside the play field, out of the way of the gutters.
inline constexpr Engine::Vector3 kHumanPosition{-3.2f, 0, -5.4f};
} // namespace CharacterTemplates

// Each builds its character in the scene and returns its root object.
Engine::GameObject* BuildFrog(Engine::World& world);
// The model under the cannon's object.
Engine::GameObject* BuildFrogCanon(Engine::World& world, Engine::GameObject& canon);
Engine::GameObject* BuildHuman(Engine::World& world);
