#pragma once
// Fetching ahead in the walk along a long chain.
#include <cstdint>

#include "chain/NumberList.h"
#include "chain/NumberNode.h"
#include "chain/PathFollower.h"
#include "engine/scene/Transform.h"

namespace Nodes {

// The forward walk reads each link, then its ball, the ball's follower and the transform it
// moves, each wherever it lies in memory, one after another. A look-out a few links ahead
// starts those loads early, in stages: the balls of the links farthest ahead, the followers of
// the balls nearer, the transforms of the followers nearest, so that the waits overlap. It
// starts again from the walk's place when the chain changes under it. It does not pay for a
// short chain, which stays in the caches from one frame to the next.
class ChainLookAhead {
public:
    static bool Pays(const MathLists::NodeLinkedList& chain) { return chain.Count() >= kLongChain; }
    explicit ChainLookAhead(const MathLists::NodeLinkedList& chain) : chain(chain) {}
    ChainLookAhead(const ChainLookAhead&) = delete;
    ChainLookAhead& operator=(const ChainLookAhead&) = delete;

    // `at` is the walk's link now.
    void Step(MathLists::NodeLink* at) {
        if (!started || chain.Changes() != changes) {
            started = true;
            changes = chain.Changes();
            far = near = nearest = at;
            farAhead = nearAhead = nearestAhead = 0;
        } else {
            --farAhead;
            --nearAhead;
            --nearestAhead;
        }
        for (; far != nullptr && farAhead < kFar; ++farAhead) {
            far = far->Next();
            if (far != nullptr) far->PrefetchValue(&NumberNode::pathFollower);
        }
        for (; near != nullptr && nearAhead < kNear; ++nearAhead) {
            near = near->Next();
            if (near == nullptr) break;
            if (const NumberNode* node = near->Value()) node->pathFollower.Prefetch();
        }
        for (; nearest != nullptr && nearestAhead < kNearest; ++nearestAhead) {
            nearest = nearest->Next();
            if (nearest == nullptr) break;
            if (const NumberNode* node = nearest->Value())
                if (const Following::PathFollower* follower = node->pathFollower.Get())
                    follower->transform->PrefetchPose();
        }
    }

private:
    static constexpr int kLongChain = 512;
    // Eight balls apart: each stage's loads get the time of eight balls' walk to arrive from
    // main memory.
    static constexpr int kFar = 24;
    static constexpr int kNear = 16;
    static constexpr int kNearest = 8;

    const MathLists::NodeLinkedList& chain;
    bool started = false;
    uint64_t changes = 0;
    MathLists::NodeLink* far = nullptr; // farAhead links past the walk's
    MathLists::NodeLink* near = nullptr;
    MathLists::NodeLink* nearest = nullptr;
    int farAhead = 0;
    int nearAhead = 0;
    int nearestAhead = 0;
};

// The same walk without: for short chains.
struct NoLookAhead {
    explicit NoLookAhead(const MathLists::NodeLinkedList&) {}
    void Step(MathLists::NodeLink*) {}
};

} // namespace Nodes
