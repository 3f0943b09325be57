/*
 * Exercises the linked list that holds the chain's balls, working on bare balls created in the
 * test world. Most tests build a small chain through its links, change it, and compare the values
 * from head to tail, with a helper that also walks the links backwards so that a half-repaired
 * neighbour shows up. Others look balls up by identity and check that the lookup stays right when
 * a ball is destroyed, cloned, linked twice or held by two lists. Links returned by the insert
 * calls serve later as positions and as expected results.
 */
#include "chain/NumberList.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/GameTest.h"

using MathLists::NodeLink;
using MathLists::NumberList;
using Nodes::NumberNode;

namespace {

class NumberListTest : public GameTesting::GameTest {
protected:
    // Sets the value field directly instead of calling NodeSetValue, so the ball gets no look; the
    // list tests need just identity and a number.
    NumberNode* Ball(int value) {
        auto* node = Make("Ball")->AddComponent<NumberNode>();
        node->value = value;
        return node;
    }

    // The values from head to tail; checks on the way that walking back from the tail meets
    // the same links and that the count agrees.
    std::vector<int> Values() const {
        std::vector<int> forward;
        // A link whose ball is gone counts as -1, so it appears in a failed comparison instead of
        // being dereferenced.
        for (NumberNode* node : chain.nodeLinkedList)
            forward.push_back(node ? node->value : -1);
        std::vector<int> backward;
        // Each value goes in at the front, so a walk from tail to head ends up in head-to-tail
        // order and can be compared directly.
        for (NodeLink* at = chain.nodeLinkedList.Last(); at != nullptr; at = at->Previous())
            backward.insert(backward.begin(), at->Value() ? at->Value()->value : -1);
        EXPECT_EQ(forward, backward);
        EXPECT_EQ(chain.nodeLinkedList.Count(), static_cast<int>(forward.size()));
        return forward;
    }

    // GoogleTest builds a new fixture for each test, so every test starts with an empty list.
    NumberList chain;
};

TEST_F(NumberListTest, ABallAddedAtTheHeadIsFirstAndTheTailStays) {
    NumberNode* oldest = Ball(2);
    chain.nodeLinkedList.AddFirst(oldest);
    chain.nodeLinkedList.AddFirst(Ball(4));
    NumberNode* newest = Ball(8);
    chain.nodeLinkedList.AddFirst(newest);

    EXPECT_EQ(Values(), (std::vector<int>{8, 4, 2}));
    EXPECT_EQ(chain.nodeLinkedList.First()->Value(), newest);
    EXPECT_EQ(chain.nodeLinkedList.Last()->Value(), oldest);
    EXPECT_EQ(chain.nodeLinkedList.First()->Previous(), nullptr);
    EXPECT_EQ(chain.nodeLinkedList.Last()->Next(), nullptr);
}

TEST_F(NumberListTest, InsertsBeforeAndAfterALinkAlsoAtTheEnds) {
    // The returned link stays the reference point for both inserts: 2 goes in before the 4 and 8
    // after it, giving 2, 4, 8.
    NodeLink* middle = chain.nodeLinkedList.AddFirst(Ball(4));
    chain.nodeLinkedList.AddBefore(middle, Ball(2));
    chain.nodeLinkedList.AddAfter(middle, Ball(8));
    EXPECT_EQ(Values(), (std::vector<int>{2, 4, 8}));

    // Inserting outside the current ends has to move First and Last too, not just join the
    // neighbours.
    chain.nodeLinkedList.AddBefore(chain.nodeLinkedList.First(), Ball(1));
    chain.nodeLinkedList.AddAfter(chain.nodeLinkedList.Last(), Ball(16));
    EXPECT_EQ(Values(), (std::vector<int>{1, 2, 4, 8, 16}));
    EXPECT_EQ(chain.nodeLinkedList.First()->Value()->value, 1);
    EXPECT_EQ(chain.nodeLinkedList.Last()->Value()->value, 16);
}

TEST_F(NumberListTest, FindsABallByIdentityAndNotAnAbsentOne) {
    // All three balls carry the value 4, so a lookup that compared values would find the absent
    // one as well.
    NumberNode* twin = Ball(4);
    NodeLink* link = chain.nodeLinkedList.AddFirst(twin);
    chain.nodeLinkedList.AddFirst(Ball(4));
    NumberNode* absent = Ball(4);

    EXPECT_EQ(chain.nodeLinkedList.Find(twin), link);
    EXPECT_TRUE(chain.nodeLinkedList.Contains(twin));
    EXPECT_EQ(chain.nodeLinkedList.Find(absent), nullptr);
    EXPECT_FALSE(chain.nodeLinkedList.Contains(absent));
    EXPECT_EQ(chain.nodeLinkedList.Find(nullptr), nullptr);

    NumberList empty;
    EXPECT_EQ(empty.nodeLinkedList.Find(twin), nullptr);
    EXPECT_EQ(empty.nodeLinkedList.First(), nullptr);
    EXPECT_EQ(empty.nodeLinkedList.Last(), nullptr);
}

TEST_F(NumberListTest, RemovingABallRelinksItsNeighbours) {
    struct Case {
        const char* where;
        size_t spawned; // 0: the oldest ball, at the tail
        std::vector<int> left;
    };
    // Balls enter at the head in the order 8, 4, 2, so the list reads 2, 4, 8. Index 0 is
    // therefore the 8 at the tail, and removing it leaves 2, 4.
    const std::vector<Case> cases = {{"tail", 0, {2, 4}}, {"middle", 1, {2, 8}}, {"head", 2, {4, 8}}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.where);
        // The list is shared by the three cases, so what the previous one left must go first.
        chain.nodeLinkedList.Clear();
        std::vector<NumberNode*> balls = {Ball(8), Ball(4), Ball(2)};
        for (NumberNode* ball : balls)
            chain.nodeLinkedList.AddFirst(ball);
        NumberNode* target = balls[each.spawned];

        // One successful removal must raise the change counter by exactly one.
        const uint64_t changes = chain.nodeLinkedList.Changes();
        EXPECT_TRUE(chain.nodeLinkedList.Remove(target));
        EXPECT_EQ(chain.nodeLinkedList.Changes(), changes + 1);
        EXPECT_EQ(Values(), each.left);
        EXPECT_FALSE(chain.nodeLinkedList.Contains(target));
        EXPECT_FALSE(chain.nodeLinkedList.Remove(target));
    }
    // The last case left 4, 8. Removing the first link twice empties the list, and the tail must
    // then read null as well.
    chain.nodeLinkedList.Remove(chain.nodeLinkedList.First());
    chain.nodeLinkedList.Remove(chain.nodeLinkedList.First());
    EXPECT_EQ(Values(), std::vector<int>{});
    EXPECT_EQ(chain.nodeLinkedList.Last(), nullptr);
}

TEST_F(NumberListTest, ADestroyedBallReadsAsNoneInItsLink) {
    NumberNode* ball = Ball(2);
    NodeLink* link = chain.nodeLinkedList.AddFirst(ball);
    world.Destroy(ball->gameObject);
    EXPECT_EQ(link->Value(), ball); // still there until the frame ends
    // The destruction takes effect at the end of this frame; the link itself stays in the list and
    // has to be removed separately.
    Step();
    EXPECT_EQ(link->Value(), nullptr);
    // A link with no ball is in the list now, yet a search for null must not match it.
    EXPECT_EQ(chain.nodeLinkedList.Find(nullptr), nullptr);
    chain.nodeLinkedList.Remove(link);
    EXPECT_EQ(chain.nodeLinkedList.Count(), 0);
}

TEST_F(NumberListTest, ABallLinkedTwiceIsFoundAtItsFirstLinkUntilBothAreGone) {
    NumberNode* twice = Ball(2);
    NumberNode* other = Ball(4);
    // The links end up as twice, other, twice, so the search from the head meets the newer link
    // first.
    NodeLink* tail = chain.nodeLinkedList.AddFirst(twice);
    chain.nodeLinkedList.AddFirst(other);
    NodeLink* head = chain.nodeLinkedList.AddFirst(twice);
    EXPECT_EQ(chain.nodeLinkedList.Find(twice), head);
    chain.nodeLinkedList.Remove(head);
    EXPECT_EQ(chain.nodeLinkedList.Find(twice), tail);
    EXPECT_TRUE(chain.nodeLinkedList.Remove(twice));
    EXPECT_FALSE(chain.nodeLinkedList.Contains(twice));
    EXPECT_TRUE(chain.nodeLinkedList.Contains(other));
}

TEST_F(NumberListTest, ACloneOfALinkedBallIsNotLinked) {
    NumberNode* ball = Ball(2);
    NodeLink* link = chain.nodeLinkedList.AddFirst(ball);
    // The clone is made from a ball that is already linked, so nothing about that link may carry
    // over to it; otherwise Find would return the original's link.
    NumberNode* clone = world.Instantiate(*ball->gameObject)->GetComponent<NumberNode>();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(chain.nodeLinkedList.Find(clone), nullptr);
    EXPECT_EQ(chain.nodeLinkedList.Find(ball), link);
    NodeLink* cloneLink = chain.nodeLinkedList.AddFirst(clone);
    EXPECT_EQ(chain.nodeLinkedList.Find(clone), cloneLink);
    EXPECT_EQ(chain.nodeLinkedList.Find(ball), link);
}

TEST_F(NumberListTest, ABallInTwoListsIsFoundInEachUntilItLeavesIt) {
    NumberList other;
    NumberNode* ball = Ball(2);
    NumberNode* neighbour = Ball(4);
    chain.nodeLinkedList.AddFirst(neighbour);
    NodeLink* here = chain.nodeLinkedList.AddFirst(ball);
    // One ball now has a link in each list, and each list must answer with its own.
    NodeLink* there = other.nodeLinkedList.AddFirst(ball);
    EXPECT_EQ(chain.nodeLinkedList.Find(ball), here);
    EXPECT_EQ(other.nodeLinkedList.Find(ball), there);

    EXPECT_TRUE(chain.nodeLinkedList.Remove(ball));
    EXPECT_FALSE(chain.nodeLinkedList.Contains(ball));
    EXPECT_EQ(other.nodeLinkedList.Find(ball), there);
    other.nodeLinkedList.Remove(there);
    EXPECT_FALSE(other.nodeLinkedList.Contains(ball));

    // After leaving both lists the ball joins the first again: the new link must be found there,
    // while the second list must not claim the ball.
    NodeLink* again = chain.nodeLinkedList.AddFirst(ball);
    EXPECT_EQ(chain.nodeLinkedList.Find(ball), again);
    EXPECT_FALSE(other.nodeLinkedList.Contains(ball));
    EXPECT_EQ(Values(), (std::vector<int>{2, 4}));
}

} // namespace
