#pragma once
// Places a chain ball on the gutter path by the distance it has travelled along it.
#include "chain/MoveType.h"
#include "engine/path/PathCreator.h"

namespace Following {

class PathFollower : public Engine::Behaviour<PathFollower> {
public:
    Engine::Handle<Engine::PathCreator> gutterPath;
    Engine::EndOfPathInstruction endRule = Engine::EndOfPathInstruction::Stop;
    float distanceTravelled = 0;

    // One movement step at the chain manager's current speed.
    void Follow(Follower::MoveType moveType);
    void SetDistanceTravelled(float distance) { distanceTravelled = distance; }

    void Awake() override { FindPath(); }
    void Update() override {
        if (!gutterPath) FindPath();
    }

private:
    void FindPath();
};

} // namespace Following
