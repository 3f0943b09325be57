#include "chain/NumberList.h"

#include "chain/NodeDestroyer.h"

namespace MathLists {

NodeLink* NodeLinkedList::Link(NodeLink* link, NodeLink* before, NodeLink* after) {
    link->previous = before;
    link->next = after;
    (before ? before->next : first) = link;
    (after ? after->previous : last) = link;
    ++count;
    Indexed& indexed = index[link->key];
    indexed.link = ++indexed.count == 1 ? link : nullptr;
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
    if (node == nullptr) return nullptr;
    const auto found = index.find(node);
    if (found == index.end()) return nullptr;
    // The ball may have been destroyed, and its address taken by another since.
    if (NodeLink* only = found->second.link) return only->Value() == node ? only : nullptr;
    return Walk(node);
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
    const auto indexed = index.find(link->key);
    if (--indexed->second.count == 0) index.erase(indexed);
    delete link;
}

void NodeLinkedList::Clear() {
    while (first != nullptr)
        Remove(first);
}

} // namespace MathLists
