/*
 * Keeps the chain's links together with a record on each living ball of where it is linked, so
 * that a look-up can skip the search. The Add methods all go through Link, and removal by ball
 * goes through Find to the Remove that takes a link. Those two ends, Link and that Remove, keep
 * the list's ends, count, change number and the ball's record in step.
 */
#include "chain/NumberList.h"

#include "chain/NodeDestroyer.h"
#include "engine/core/PlacePool.h"

namespace MathLists {
namespace {

using LinkPool = Engine::PlacePool<sizeof(NodeLink)>;

LinkPool& Links() {
    static auto* pool = new LinkPool; // never destroyed: links freed after the statics still go back
    return *pool;
}

} // namespace

void* NodeLink::operator new(std::size_t size) {
    return Engine::kPoolObjects ? Links().Take() : ::operator new(size);
}

void NodeLink::operator delete(void* memory, std::size_t size) noexcept {
    if (memory == nullptr) return;
    // Tests the same constant as operator new, so that memory goes back where it came from.
    if (Engine::kPoolObjects)
        Links().Give(memory);
    else
        ::operator delete(memory, size);
}

NodeLink* NodeLinkedList::Link(NodeLink* link, NodeLink* before, NodeLink* after) {
    link->previous = before;
    link->next = after;
    (before ? before->next : first) = link;
    (after ? after->previous : last) = link;
    ++count;
    ++changes;
    if (Nodes::NumberNode* node = link->Value()) {
        Nodes::ChainPlace& place = node->chainPlace;
        // A ball's first link is recorded directly. A second one in this list makes count 2 and
        // clears link, so Find walks.
        if (place.list == nullptr && !place.inSeveralLists) {
            place.list = this;
            place.count = 1;
            place.link = link;
        } else if (place.list == this) {
            ++place.count;
            place.link = nullptr;
        } else {
            // Forget also clears inSeveralLists, so the flag is set after it.
            place.Forget();
            place.inSeveralLists = true;
        }
    }
    Nodes::NodeDestroyer::NoteLinked(link->Value());
    return link;
}

NodeLink* NodeLinkedList::AddFirst(Nodes::NumberNode* node) {
    return Link(new NodeLink(node), nullptr, first);
}

NodeLink* NodeLinkedList::AddBefore(NodeLink* link, Nodes::NumberNode* node) {
    return Link(new NodeLink(node), link->previous, link);
}

NodeLink* NodeLinkedList::AddAfter(NodeLink* link, Nodes::NumberNode* node) {
    return Link(new NodeLink(node), link, link->next);
}

NodeLink* NodeLinkedList::Find(const Nodes::NumberNode* node) const {
    // A link whose ball was destroyed reads as null too, so a walk for null would match it.
    if (node == nullptr) return nullptr;
    const Nodes::ChainPlace& place = node->chainPlace;
    if (place.inSeveralLists) return Walk(node);
    if (place.list != this) return nullptr;
    return place.link != nullptr ? place.link : Walk(node);
}

bool NodeLinkedList::LinkedOnce(const Nodes::NumberNode* node) const {
    return node != nullptr && node->chainPlace.list == this && node->chainPlace.count == 1;
}

NodeLink* NodeLinkedList::Walk(const Nodes::NumberNode* node) const {
    for (NodeLink* at = first; at != nullptr; at = at->next)
        if (at->Value() == node) return at;
    return nullptr;
}

bool NodeLinkedList::Remove(const Nodes::NumberNode* node) {
    NodeLink* link = Find(node);
    if (link == nullptr) return false;
    Remove(link);
    return true;
}

void NodeLinkedList::Remove(NodeLink* link) {
    (link->previous ? link->previous->next : first) = link->next;
    (link->next ? link->next->previous : last) = link->previous;
    --count;
    ++changes;
    Nodes::NumberNode* node = link->Value();
    delete link;
    // A ball destroyed meanwhile keeps no place any more.
    if (node == nullptr) return;
    Nodes::ChainPlace& place = node->chainPlace;
    // A ball marked inSeveralLists has no list set: it leaves here still marked, and its look-ups
    // go on walking.
    if (place.list != this) return;
    if (--place.count == 0) {
        place.Forget();
    } else if (place.count == 1) {
        // From 2 links down to 1: the removed link is already out, so the walk finds the remaining
        // one.
        place.link = Walk(node);
    }
}

void NodeLinkedList::Clear() {
    // Each Remove moves first on to the next link, until none is left.
    while (first != nullptr)
        Remove(first);
}

} // namespace MathLists
