#pragma once
// Takes dead balls out of the chain and destroys them with their death effect, and watches the
// end of the gutter: a living ball that has travelled the whole path loses the level.
//
// Killing a ball only marks it dead; the chain manager asks for the removal at the moments its
// rules need it. The chain is never changed during a walk: dead balls are noted first and
// removed after it.
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Nodes {

class NumberNode;

class NodeDestroyer : public Engine::Behaviour<NodeDestroyer> {
public:
    // Burst of a dead ball (and of a destroyed shot ball), and the lightning death effect.
    Engine::Handle<Engine::GameObject> fx;
    Engine::Handle<Engine::GameObject> lightningDie;

    // Tags itself "NodeDestroyer" and loads both effect templates.
    void Awake() override;
    // The path-end watch, except while PAUSED, WON or GAMEOVER.
    void Update() override;

    void LoadFX(std::string_view path);
    void LoadLightningDie(std::string_view path);
    // A clone of the effect at `position`, destroyed one second later; nothing if not loaded.
    void AddFX(Engine::Vector3 position);
    void AddLightningDie(Engine::Vector3 position);

    // The burst where the object is, then the object is destroyed.
    void DestroyShotBall(Engine::GameObject* obj);
    // Removes every dead ball from the chain, with its effect; also runs the path-end test.
    void DestroyDeadNodes();
    // Takes every ball out of the chain and destroys it, without effects.
    void DestroyAllNodes();

private:
    static Engine::Handle<Engine::GameObject> LoadTemplate(std::string_view path);
    void AddEffect(const Engine::Handle<Engine::GameObject>& effect, Engine::Vector3 position);
    // True for a living ball at or past the end of its path.
    static bool HasReachedEnd(const NumberNode& node);

    std::vector<NumberNode*> deadNodes; // kept between calls so a removal allocates nothing
};

} // namespace Nodes
