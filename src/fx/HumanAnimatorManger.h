#pragma once
// The human character's animation: one flag of its state machine set at a time, by name.
// Nothing in the play drives it; animation events and editor controls do.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/SceneInstance.h"
#include "engine/animation/Animator.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/Component.h"

enum class HumanAni { Idle = 0, PutIn = 1, Win = 2, Lose = 3 };

// The names of the HumanAni values, in value order: the flags of the human's state machine.
inline constexpr std::array<std::string_view, 4> kHumanAniNames{"Idle", "PutIn", "Win", "Lose"};

class HumanAnimatorManger : public Engine::Behaviour<HumanAnimatorManger> {
public:
    static HumanAnimatorManger* Instance() { return instance.Get(); }

    // Set in the scene, or else the one on the character's own object.
    Engine::Handle<Engine::Animator> animator;
    // The flags this controller clears; the HumanAni names are added when the object starts.
    std::vector<std::string> HumanAnimals;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void RemapReferences(const Engine::CloneMap& map) override { map.Remap(animator); }

    void ResetAnima();
    void StopPutIn();
    // Clears every flag, then sets `playerState` unless `Stop`.
    void ChangeAnima(std::string_view playerState, bool Stop);

private:
    static inline SceneInstance<HumanAnimatorManger> instance;
};
