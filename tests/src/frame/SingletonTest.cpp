/*
 * Checks how singletons are made, found again and ended. A scene singleton lives on an object
 * below a persistent holder, SingletonParent, which is built when it is missing; a component
 * already placed in the scene is adopted and moved under it. A plain singleton is an ordinary
 * object that lasts until the game is reset. Several tests compare the world's object count around
 * an access to show that it builds nothing extra.
 */
#include "frame/Singleton.h"
#include "frame/SingletonMono.h"

#include <gtest/gtest.h>

#include "frame/MessageCenter.h"
#include "frame/SoundManager.h"
#include "support/GameTest.h"

namespace SingletonTesting {

// A scene-object singleton of its own, so each test controls when it first appears.
class Tracker : public Frame::SingletonMono<Tracker> {};

class Counted {
public:
    Counted() { ++constructions; }
    static inline int constructions = 0;
};

class SingletonTest : public GameTesting::GameTest {
protected:
    Engine::GameObject* Holder() const { return world.Find("/SingletonParent"); }
};

TEST_F(SingletonTest, FirstAccessBuildsTheHolderAndTheNamedObject) {
    Frame::MessageCenter* center = Frame::MessageCenter::Instance();

    ASSERT_NE(center, nullptr);
    Engine::GameObject* holder = Holder();
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->IsPersistent());
    EXPECT_EQ(center->gameObject->name, "Frame.MessageCenter");
    EXPECT_EQ(center->transform->Parent(), holder->transform);

    const size_t objects = world.ObjectCount();
    EXPECT_EQ(Frame::MessageCenter::Instance(), center);
    EXPECT_EQ(Frame::SoundManager::Instance()->gameObject->name, "Frame.SoundManager");
    EXPECT_EQ(world.ObjectCount(), objects + 1); // the sound manager, under the same holder
}

TEST_F(SingletonTest, AdoptsAComponentPlacedInTheScene) {
    auto* placed = Make("Audio")->AddComponent<Frame::SoundManager>();
    EXPECT_EQ(Frame::SoundManager::Instance(), placed);
    EXPECT_EQ(placed->transform->Parent(), Holder()->transform);
}

TEST_F(SingletonTest, ADeletedHolderIsRebuiltWithItsSingletons) {
    Engine::Handle<Tracker> first = Tracker::Instance();
    // The singleton's object is a child of the holder and is destroyed with it.
    world.Destroy(Holder());
    Step();
    ASSERT_FALSE(first);

    Tracker* second = Tracker::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(Holder(), nullptr);
    EXPECT_EQ(second->transform->Parent(), Holder()->transform);
    EXPECT_EQ(world.FindObjectsOfType<Tracker>().size(), 1u);
}

TEST_F(SingletonTest, ANestedObjectOfTheHolderNameIsNotTakenForTheHolder) {
    Make("SingletonParent", Make("Elsewhere"));
    Tracker::Instance();
    // Taken after the first access has built the real holder. If later accesses mistook the nested
    // object or missed the real one, they could build more objects and the count would rise.
    const size_t objects = world.ObjectCount();
    Tracker::Instance();
    Tracker::Instance();
    EXPECT_EQ(world.ObjectCount(), objects);
    EXPECT_EQ(Tracker::Instance()->transform->Parent(), Holder()->transform);
}

TEST_F(SingletonTest, AfterQuittingOnlyWhatIsHeldIsReturned) {
    Tracker* tracker = Tracker::Instance();
    world.Quit();
    EXPECT_EQ(Tracker::Instance(), tracker);

    world.Destroy(tracker->gameObject);
    Step();
    const size_t objects = world.ObjectCount();
    // After quitting, a lost singleton is not built again, so callers can get null from here on.
    EXPECT_EQ(Tracker::Instance(), nullptr);
    EXPECT_EQ(world.ObjectCount(), objects);

    ResetGame(); // a fresh game has not quit
    EXPECT_NE(Tracker::Instance(), nullptr);
}

TEST_F(SingletonTest, PlainSingletonIsMadeOnceUntilAFreshGame) {
    // The counter is static and outlives a reset of the game, so it has to start from zero here.
    Counted::constructions = 0;
    Counted* first = Frame::Singleton<Counted>::Instance();
    EXPECT_EQ(Frame::Singleton<Counted>::Instance(), first);
    EXPECT_EQ(Counted::constructions, 1);

    ResetGame();
    Frame::Singleton<Counted>::Instance();
    // The count is compared and not the address, since a new object may get the address of an old
    // one.
    EXPECT_EQ(Counted::constructions, 2);
}

} // namespace SingletonTesting
