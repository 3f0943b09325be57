#pragma once
// The chain: the balls in the gutter, as a doubly linked list.
//
// The first ball (head) is the newest, nearest the start of the path; the last (tail) is
// nearest the end. Inserting next to a known link, removing a link and finding the link of a
// ball take constant time (each ball keeps where it is linked; a ball linked more than once, or
// in more than one list, falls back to walking the list). A link refers to its ball by handle,
// so a ball destroyed while still linked reads as null.
#include <cstddef>
#include <iterator>

#include "chain/NumberNode.h"
#include "engine/core/Object.h"

namespace MathLists {

// One place in the chain. Previous() is towards the head, Next() towards the tail; both are
// null at the ends.
class NodeLink {
public:
    Nodes::NumberNode* Value() const { return node.Get(); }
    NodeLink* Previous() const { return previous; }
    NodeLink* Next() const { return next; }
    // Starts loading a member of the ball, for a walk that reaches it soon.
    template <class Member> void PrefetchValue(Member Nodes::NumberNode::*member) const { node.Prefetch(member); }

private:
    friend class NodeLinkedList;
    explicit NodeLink(Nodes::NumberNode* node) : node(node) {}
    // Links come from blocks of their own: a chain laid in one go lies in one piece of memory,
    // so a walk along it reads on through memory instead of waiting for each link in turn.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;
    Engine::Handle<Nodes::NumberNode> node;
    NodeLink* previous = nullptr;
    NodeLink* next = nullptr;
};

class NodeLinkedList {
public:
    NodeLinkedList() = default;
    NodeLinkedList(const NodeLinkedList&) = delete;
    NodeLinkedList& operator=(const NodeLinkedList&) = delete;
    ~NodeLinkedList() { Clear(); }

    int Count() const { return count; }
    // Changes whenever a link is added or removed.
    uint64_t Changes() const { return changes; }
    NodeLink* First() const { return first; }
    NodeLink* Last() const { return last; }

    NodeLink* AddFirst(Nodes::NumberNode* node);
    NodeLink* AddBefore(NodeLink* link, Nodes::NumberNode* node);
    NodeLink* AddAfter(NodeLink* link, Nodes::NumberNode* node);

    // The first link that holds this ball (a living one, or null), or null.
    NodeLink* Find(const Nodes::NumberNode* node) const;
    bool Contains(const Nodes::NumberNode* node) const { return Find(node) != nullptr; }
    // Whether the ball has exactly one link here and none in another list.
    bool LinkedOnce(const Nodes::NumberNode* node) const;
    // Removes the first link that holds this ball; false when it is not in the chain.
    bool Remove(const Nodes::NumberNode* node);
    // Removes a link of this list; the link is gone afterwards.
    void Remove(NodeLink* link);
    void Clear();

    // Walks the balls from head to tail: for (Nodes::NumberNode* node : list) ...
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Nodes::NumberNode*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Nodes::NumberNode*;

        explicit Iterator(NodeLink* at = nullptr) : at(at) {}
        Nodes::NumberNode* operator*() const { return at->Value(); }
        Iterator& operator++() {
            at = at->Next();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            at = at->Next();
            return before;
        }
        bool operator==(const Iterator&) const = default;

    private:
        NodeLink* at;
    };
    Iterator begin() const { return Iterator(first); }
    Iterator end() const { return Iterator(); }

private:
    // Links `link` in between `before` and `after`, either of which may be null (an end).
    NodeLink* Link(NodeLink* link, NodeLink* before, NodeLink* after);
    NodeLink* Walk(const Nodes::NumberNode* node) const;

    NodeLink* first = nullptr;
    NodeLink* last = nullptr;
    int count = 0;
    uint64_t changes = 0;
};

class NumberList {
public:
    NodeLinkedList nodeLinkedList;
};

} // namespace MathLists
