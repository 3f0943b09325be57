#pragma once
// Takes dead balls out of the chain and destroys them with their death effect, and watches the
// end of the gutter: a living ball that has travelled the whole path loses the level.
//
// Killing a ball only marks it dead; the chain manager asks for the removal at the moments its
// rules need it. The chain is never changed during a walk: dead balls are noted first and
// removed after it.
//
// Neither check walks the chain in a frame in which nothing happened. What could put a dead
// ball into the chain (a death, a dead ball linked) or bring a ball to the end of its path (a
// step, a placement, a ball linked, a gutter found) is noted as it happens: a ball died, the
// furthest any chain ball can have travelled, the gutters chain balls may follow. A removal
// takes the balls that died since the last one straight from their links when they lie in one
// unbroken run of the chain; otherwise, or after many deaths at once, it walks the chain. The
// end is looked for only when that furthest distance reaches the length of one of those
// gutters; such a walk makes the notes exact again.
#include <limits>
#include <string_view>
#include <vector>

#include "engine/core/Statics.h"
#include "engine/math/Vector3.h"
#include "engine/path/PathCreator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace MathLists {
class NodeLink;
}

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

    // The notes the two checks go by (see above).
    static void NoteDistance(float distance) {
        if (distance > watch->furthest) watch->furthest = distance;
    }
    // A ball died (null: a ball not known); a ball linked dead counts as one.
    static void NoteDeath(NumberNode* ball);
    static void NotePath(Engine::PathCreator* path);
    static void NoteLinked(NumberNode* node);

private:
    struct Watch {
        // The balls that died since the last removal, in the order they died; past
        // kMaxDue, or after a death of a ball not known, the removal walks the chain.
        std::vector<Engine::Handle<NumberNode>> due;
        bool dueOverflow = false;
        // No chain ball has travelled further (NaN never counts: it reaches no end).
        float furthest = -std::numeric_limits<float>::infinity();
        std::vector<Engine::Handle<Engine::PathCreator>> paths;
    };
    static inline Engine::ResettableStatic<Watch> watch;

    // Whether some chain ball may be at the end of its path, by the notes.
    static bool MayHaveReachedEnd();
    // The notes of the chain as it is: its furthest ball and the gutters its balls follow.
    static void Retake();
    static void ForgetFollowers();
    static void NoteFollower(const NumberNode& node);
    // Whether a living chain ball is at or past the end of its path, walking the chain.
    static bool AnyReachedEnd();
    // The due balls in the chain, in chain order, when they can be told without a walk: each
    // linked once, and all of them one unbroken run of links. False when a walk is needed.
    bool DueInChainOrder();
    // Takes the balls in deadNodes out with their effects.
    void RemoveDead();

    static constexpr size_t kMaxDue = 16;
    std::vector<MathLists::NodeLink*> dueLinks; // kept between calls, as deadNodes

    static Engine::Handle<Engine::GameObject> LoadTemplate(std::string_view path);
    void AddEffect(const Engine::Handle<Engine::GameObject>& effect, Engine::Vector3 position);
    // True for a living ball at or past the end of its path.
    static bool HasReachedEnd(const NumberNode& node);

    std::vector<NumberNode*> deadNodes; // kept between calls so a removal allocates nothing
};

} // namespace Nodes
