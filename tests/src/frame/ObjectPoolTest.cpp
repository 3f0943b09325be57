/*
 * Checks a pool that clones game objects from a template and hands out recycled ones again. The
 * pool keeps a first-in, first-out queue for each key, which is the resource path or, for a
 * template given directly, its name. An object made by the pool carries that key in a PoolTag, so
 * Recycle needs only the object to find its queue. The fixture registers one template under a path
 * and makes two parents, so that the tests can tell where an object hangs before and after its way
 * through the pool.
 */
#include "frame/ObjectPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/GameTest.h"

using Engine::GameObject;
using Engine::LogLevel;
using Frame::ObjectPool;
using Frame::PoolTag;

namespace {

const std::string kPath = "Prefabs/UI/Prompt";

class ObjectPoolTest : public GameTesting::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameObject* prompt = world.CreateTemplate("Prompt");
        // A position other than zero lets a test tell the template's position from a plain reset
        // to the origin.
        prompt->transform->SetLocalPosition({1, 2, 3});
        world.resources.RegisterTemplate(kPath, prompt);
        pool = ObjectPool::Instance();
        parentA = Make("A");
        parentB = Make("B");
    }

    ObjectPool* pool = nullptr;
    GameObject* parentA = nullptr;
    GameObject* parentB = nullptr;
};

TEST_F(ObjectPoolTest, AHandedBackObjectIsReusedUnderTheNewParentAsFreshlyCloned) {
    GameObject* first = pool->Create(kPath, parentA);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetComponent<PoolTag>()->path, kPath);
    first->transform->SetLocalPosition({9, 9, 9});
    first->transform->SetLocalScale({2, 2, 2});

    // Without a parent argument, Recycle deactivates the object and leaves it under the parent it
    // has.
    pool->Recycle(first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(first->transform->Parent(), parentA->transform);

    GameObject* again = pool->Create(kPath, parentB);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_EQ(again->transform->Parent(), parentB->transform);
    EXPECT_EQ(again->transform->LocalPosition(), Engine::Vector3(1, 2, 3));
    EXPECT_EQ(again->transform->LocalScale(), Engine::Vector3(1, 1, 1));
    // Reuse must not add a second tag to an object that already has one.
    EXPECT_EQ(again->GetComponents<PoolTag>().size(), 1u);
}

TEST_F(ObjectPoolTest, PoolInitQueuesClonesThatAreHandedOutInCloneOrder) {
    pool->PoolInit(kPath, 3, parentA);
    // A copy of the child list is needed, because handing the clones out below moves them to the
    // other parent.
    const std::vector<Engine::Transform*> made = parentA->transform->Children();
    ASSERT_EQ(made.size(), 3u);
    ASSERT_EQ(pool->pools[kPath].size(), 3u);
    for (Engine::Transform* clone : made)
        EXPECT_FALSE(clone->gameObject->ActiveSelf());

    for (Engine::Transform* clone : made)
        EXPECT_EQ(pool->Create(kPath, parentB), clone->gameObject);
    GameObject* fourth = pool->Create(kPath, parentB);
    ASSERT_NE(fourth, nullptr);
    for (Engine::Transform* clone : made)
        EXPECT_NE(fourth, clone->gameObject);
}

TEST_F(ObjectPoolTest, AnObjectDestroyedWhilePooledDropsItsKeysQueue) {
    pool->PoolInit(kPath, 2, parentA);
    // The first child is also the front of the queue, so the next Create is bound to meet it.
    GameObject* doomed = parentA->transform->GetChild(0)->gameObject;
    world.Destroy(doomed);

    // Counts as gone from the request on, not only from the end of the frame.
    GameObject* made = pool->Create(kPath, parentB);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, doomed);
    EXPECT_EQ(made->transform->Parent(), parentB->transform);
    // Asked with count, since pools[kPath] would insert an empty queue and hide that the key is
    // gone. The entry of the second, still living clone went with the queue.
    EXPECT_EQ(pool->pools.count(kPath), 0u);
}

TEST_F(ObjectPoolTest, ClearForgetsPooledObjectsWithoutTouchingThem) {
    GameObject* first = pool->Create(kPath, parentA);
    pool->Recycle(first);
    pool->Clear();

    EXPECT_NE(pool->Create(kPath, parentA), first);
    EXPECT_FALSE(first->ActiveSelf());
}

TEST_F(ObjectPoolTest, HandingBackAMissingObjectIsLoggedAndChangesNothing) {
    GameObject* destroyed = pool->Create(kPath, parentA);
    // After the destruction the handle reads as empty, while the raw pointer must not be used any
    // more.
    Engine::Handle<GameObject> gone = destroyed;
    world.Destroy(destroyed);
    Step();

    pool->Recycle(nullptr);
    pool->Recycle(gone);
    EXPECT_EQ(Engine::Log::CountCaptured(LogLevel::Error, "回收失败，对象为空！"), 2);
    EXPECT_TRUE(pool->pools.empty());
}

TEST_F(ObjectPoolTest, HandingBackAnUntaggedObjectIsLoggedAndLeavesItActive) {
    GameObject* stranger = Make("Stranger");
    // The parent is passed to show that a missing tag ends the call before the object is moved or
    // deactivated.
    pool->Recycle(stranger, parentB);
    EXPECT_EQ(Engine::Log::CountCaptured(LogLevel::Error, "回收失败，标识丢失！"), 1);
    EXPECT_TRUE(stranger->ActiveSelf());
    EXPECT_EQ(stranger->transform->Parent(), nullptr);
    EXPECT_TRUE(pool->pools.empty());
}

TEST_F(ObjectPoolTest, AnUnknownPathGivesNothingAndLogsBothFailures) {
    EXPECT_EQ(pool->Create("Prefabs/UI/None", parentA), nullptr);
    EXPECT_EQ(Engine::Log::CountCaptured(LogLevel::Error, "找不到res：Prefabs/UI/None"), 1);
    EXPECT_EQ(Engine::Log::CountCaptured(LogLevel::Error, "Prefabs/UI/None预设读取失败"), 1);
    EXPECT_EQ(parentA->transform->ChildCount(), 0);
}

TEST_F(ObjectPoolTest, ATemplateGivenDirectlyIsPooledUnderItsName) {
    GameObject* coin = world.CreateTemplate("Coin");
    GameObject* first = pool->Create(coin, parentA);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetComponent<PoolTag>()->path, "Coin");
    pool->Recycle(first);
    EXPECT_EQ(pool->Create(coin, parentB), first);

    EXPECT_EQ(pool->Create(static_cast<GameObject*>(nullptr), parentA), nullptr);
    EXPECT_EQ(Engine::Log::CountCaptured(LogLevel::Error, "预设读取失败:"), 1);
}

TEST_F(ObjectPoolTest, ADelayedHandBackWaitsItsTimeAndSkipsAnObjectDestroyedMeanwhile) {
    GameObject* kept = pool->Create(kPath, parentA);
    GameObject* destroyed = pool->Create(kPath, parentA);
    pool->Recycle(kept, 0.5f);
    pool->Recycle(destroyed, 0.5f);
    world.Destroy(destroyed);

    driver.RunFor(0.4f);
    EXPECT_TRUE(kept->ActiveSelf());
    driver.RunFor(0.2f);
    EXPECT_FALSE(kept->ActiveSelf());
    ASSERT_EQ(pool->pools[kPath].size(), 1u);
    EXPECT_EQ(pool->pools[kPath].front().Get(), kept);
    // A direct Recycle of a missing object logs an error, but the delayed one has to pass over it
    // silently.
    EXPECT_EQ(Engine::Log::CountCaptured(LogLevel::Error), 0);
}

TEST_F(ObjectPoolTest, RecycleObjsHandsBackEveryObjectInListOrder) {
    GameObject* first = pool->Create(kPath, parentA);
    GameObject* second = pool->Create(kPath, parentA);
    // Handed back against the order of creation, so that the order in which they come out can only
    // stem from the list.
    pool->RecycleObjs({second, first});
    EXPECT_EQ(pool->Create(kPath, parentB), second);
    EXPECT_EQ(pool->Create(kPath, parentB), first);
}

} // namespace
