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
    // One movement step of `step` (the chain manager's speed times the frame time, worked out
    // once for a whole walk along the chain). True when this step ended the knock-back: the
    // state has changed, and so has the speed of the balls still to step.
    bool Follow(Follower::MoveType moveType, float step);
    void SetDistanceTravelled(float distance);

    void Awake() override { FindPath(); }
    // Looks for the gutter until it has one, then sleeps until that gutter is gone.
    void Update() override;

private:
    void FindPath();
    // Moves the ball to a point on the path. A ball held at one point (pushed behind the
    // path's start, or standing still) is not moved again when doing so would leave its local
    // position as it is: nothing below it has to work out its pose afresh.
    void Place(Engine::Vector3 point);

    Engine::Vector3 placedAt; // the world point last placed at
    bool placed = false;      // placedAt holds a point
};

} // namespace Following
