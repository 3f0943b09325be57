#pragma once
// The chain spawner: feeds the level's balls into the chain.
//
// At a level start it places the first ball at InitDistance along the gutter path and lets the
// cannon draw its two waiting balls. Afterwards it adds one ball directly behind the newest
// one whenever that ball has rolled up to the first ball's starting distance and StartPeriod
// seconds have passed since the last spawn, until the level's ball order is used up. The
// values come from the level loader; the spawner decides only when and where.
//
// A chain emptied while balls remain to be dealt (the last balls combined away) has no newest
// ball to spawn behind: the next ball enters at InitDistance, as a level's first ball does, so
// the chain refills and the level can still be won or lost.
#include "core/SceneInstance.h"
#include "engine/path/PathCreator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Nodes {

class NumberNode;

class NodeSpawner : public Engine::Behaviour<NodeSpawner> {
public:
    // Every spawned ball is scaled to this.
    static constexpr float kBallScale = 1.1f;

    // The chain-ball template; the one registered at BallTemplate::kPath unless set.
    Engine::Handle<Engine::GameObject> numberBall;
    // Parent of every spawned ball; the spawner's own object unless set.
    Engine::Handle<Engine::GameObject> parentTransform;
    // The gutter's path, found through the tag "Gutter".
    Engine::Handle<Engine::PathCreator> gutterPath;
    int MaxAmount = 0;   // the level's number of balls; kept, not used by the spawn rule
    int StartAmount = 0; // start balls still to be spawned
    int InitDistance = 0;
    bool canSpawn = false;
    float time = 0;   // seconds since the last spawn
    float Period = 0; // kept, not used by the spawn rule
    // The newest ball must have travelled this far before the next one is spawned.
    float startDis = 0;
    // Least seconds between two spawns.
    float StartPeriod = 0;

    // The first spawner created.
    static NodeSpawner* Instance() { return instance.Get(); }

    void Awake() override { Init(); }
    void Update() override;
    void RemapReferences(const Engine::CloneMap& map) override;

    // Registers the spawner, takes the gutter's path if there is one, and resets the spawn rule.
    void Init();
    void ResetSpawn();
    void SetPeriod(float value) { Period = value; }
    void SetStartPeriod(float value) { StartPeriod = value; }
    void SetMaxAmount(int value) { MaxAmount = value; }
    void SetStartAmount(int value) { StartAmount = value; }
    void SetCanSpawan(bool value) { canSpawn = value; }
    void SetInitDistance(int value) { InitDistance = value; }

    // Starts a level's chain: its first ball at InitDistance, then the cannon's waiting balls,
    // which draw their values from that chain. Called after the level start has set the
    // amounts, the distance and the periods.
    void SpawnNodes();

private:
    void FindPath();
    // A new chain ball at `distance` with the next value of the ball order, at the chain's head;
    // null without a ball template.
    NumberNode* SpawnNode(float distance);

    static inline SceneInstance<NodeSpawner> instance;
};

} // namespace Nodes
