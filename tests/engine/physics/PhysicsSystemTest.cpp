/*
 * Drives small worlds step by step and compares the exact list of trigger and collision
 * notifications with the expected one, so both content and order are checked. Objects built by the
 * fixture carry a listener that appends to one shared journal; a test changes something, steps,
 * then takes the journal, which empties it for the next check. Listener hooks let a test destroy,
 * disable or unload things in the middle of the notification pass. The last tests also check the
 * physical response: resting contact, push-out and momentum.
 */
#include "engine/physics/PhysicsSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

using namespace Engine;

namespace {

using Journal = std::vector<std::string>;

// Writes the physics notifications its object receives into a shared journal.
class Listener : public Behaviour<Listener> {
public:
    explicit Listener(Journal* journal = nullptr) : journal(journal) {}
    // Not owned. The callbacks write through it unchecked, so it must point to a live journal
    // before the first notification arrives.
    Journal* journal;
    // Optional hook through which a test changes the world from inside the notification pass.
    std::function<void(Collider&)> onEnter;
    Collision lastCollision;

    void OnTriggerEnter(Collider& other) override {
        journal->push_back(gameObject->name + " enter " + other.gameObject->name);
        // Runs after the line is written, so whatever the hook causes appears in the journal
        // behind the enter that triggered it.
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override {
        journal->push_back(gameObject->name + " exit " + other.gameObject->name);
    }
    void OnCollisionEnter(const Collision& collision) override {
        journal->push_back(gameObject->name + " hit " + collision.gameObject->name);
        lastCollision = collision;
    }
};

struct PhysicsSystemTest : ::testing::Test {
    World world;
    // Built from the world, so it has to stay declared after it.
    HeadlessDriver driver{world};
    Journal journal;

    // An object of the current world with a collider, a body if asked and a listener.
    template <class Shape = SphereCollider>
    GameObject* Make(const std::string& name, Vector3 position, bool trigger, bool body = false,
                     bool kinematic = true) {
        // Uses the current world instead of the fixture's member, so a test that creates its own
        // World in a loop gets its objects there.
        GameObject* object = World::Current().CreateGameObject(name);
        object->transform->SetPosition(position);
        object->AddComponent<Shape>()->isTrigger = trigger;
        if (body) {
            auto* rigidbody = object->AddComponent<Rigidbody>();
            rigidbody->SetKinematic(kinematic);
            // Gravity is off by default so that bodies stay where a test puts them; the falling
            // test turns it back on.
            rigidbody->useGravity = false;
        }
        // All listeners share the journal, which is what makes the order between different objects
        // visible.
        object->AddComponent<Listener>(&journal);
        return object;
    }
    // The journal since the last call.
    Journal Take() { return std::exchange(journal, {}); }
};

TEST_F(PhysicsSystemTest, EnterAndExitOnceEachWhileAShotCrossesAVolume) {
    GameObject* volume = Make<BoxCollider>("Volume", {}, true);
    volume->GetComponent<BoxCollider>()->size = {2, 2, 2};
    GameObject* shot = Make("Shot", {-3, 0, 0}, false, true);
    shot->AddComponent<Listener>(&journal); // every component of the object hears it

    Journal seen;
    // The shot goes from x = -2.5 to x = 4 in steps of 0.5. With radius 0.5 against a half width
    // of 1 it overlaps the volume while |x| < 1.5, so it spends several steps inside, and these
    // must add no further enters.
    for (int frame = 0; frame < 14; ++frame) {
        shot->transform->Translate({0.5f, 0, 0});
        driver.Step();
        Journal step = Take();
        seen.insert(seen.end(), step.begin(), step.end());
    }
    // The volume has one listener and the shot two, hence one line for the volume and two for the
    // shot on each side of the crossing.
    EXPECT_EQ(seen, (Journal{"Volume enter Shot", "Shot enter Volume", "Shot enter Volume",
                             "Volume exit Shot", "Shot exit Volume", "Shot exit Volume"}));
}

// One row of the rule table: how A and B are set up and what the journal must hold after one tick.
// B has no kinematic flag, so it would take the default of Make.
struct TriggerRuleCase {
    const char* name;
    bool aTrigger, aBody, aKinematic;
    bool bTrigger, bBody;
    Journal expected;
};

TEST_F(PhysicsSystemTest, TriggerNeedsATriggerAndARigidBody) {
    const TriggerRuleCase cases[] = {
        {"triggers without bodies", true, false, false, true, false, {}},
        {"trigger and plain collider without bodies", true, false, false, false, false, {}},
        {"trigger with a kinematic body, plain collider",
         true,
         true,
         true,
         false,
         false,
         {"A enter B", "B enter A"}},
        {"plain collider with a body, static trigger",
         false,
         true,
         true,
         true,
         false,
         {"A enter B", "B enter A"}},
        {"two triggers, one body", true, true, true, true, false, {"A enter B", "B enter A"}},
        {"plain colliders, kinematic body", false, true, true, false, false, {}},
        {"plain colliders, dynamic body", false, true, false, false, false, {"A hit B", "B hit A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World caseWorld;
        journal.clear();
        Make("A", {}, c.aTrigger, c.aBody, c.aKinematic);
        // Centres 0.5 apart with radii of 0.5 overlap in every row, so only the flags and bodies
        // decide whether a notification comes.
        Make("B", {0.5f, 0, 0}, c.bTrigger, c.bBody);
        caseWorld.Tick(1.0f / 60);
        EXPECT_EQ(journal, c.expected);
    }
}

TEST_F(PhysicsSystemTest, CollidersMovingWithOneBodyNeverPair) {
    GameObject* ball = Make("Ball", {}, true, true);
    // The part has no body of its own and moves with the ball's. It lies right on the ball and
    // both are triggers, so a pair between them would show up in the journal if sharing a body did
    // not rule it out.
    GameObject* part = world.CreateGameObject("Part", ball->transform);
    part->AddComponent<BoxCollider>()->isTrigger = true;
    part->AddComponent<Listener>(&journal);
    GameObject* other = Make("Other", {0.6f, 0, 0}, true);
    driver.Step();
    // Other has no body either; its pair with Part counts because the ball's body stands in for
    // the part.
    EXPECT_EQ(Take(),
              (Journal{"Ball enter Other", "Other enter Ball", "Part enter Other", "Other enter Part"}));
    (void)other;
}

TEST_F(PhysicsSystemTest, DisabledOrDeactivatedColliderExitsAndReentersWhenBack) {
    Make("Volume", {}, true);
    GameObject* ball = Make("Ball", {}, false, true);
    driver.Step();
    Take();

    ball->GetComponent<SphereCollider>()->SetEnabled(false);
    driver.Step();
    EXPECT_EQ(Take(), (Journal{"Volume exit Ball", "Ball exit Volume"}));
    driver.Step();
    EXPECT_EQ(Take(), Journal{});
    ball->GetComponent<SphereCollider>()->SetEnabled(true);
    driver.Step();
    EXPECT_EQ(Take(), (Journal{"Volume enter Ball", "Ball enter Volume"}));

    // Unlike a destroyed ball, a deactivated one still hears its own exit.
    ball->SetActive(false);
    driver.Step();
    EXPECT_EQ(Take(), (Journal{"Volume exit Ball", "Ball exit Volume"}));
}

TEST_F(PhysicsSystemTest, DestroyedColliderExitsBeforeItGoes) {
    Make("Volume", {}, true);
    GameObject* ball = Make("Ball", {}, false, true);
    driver.Step();
    Take();

    // Asked for between steps; the next step both tells the volume and removes the object, so Find
    // returns null afterwards.
    world.Destroy(ball);
    driver.Step();
    // The ball's own components are going away and hear nothing.
    EXPECT_EQ(Take(), Journal{"Volume exit Ball"});
    EXPECT_EQ(world.Find("Ball"), nullptr);
    driver.Step(3);
    EXPECT_EQ(Take(), Journal{});
}

// A shot touches a prop ball and a plain ball in one frame. The prop ball switches the shot's
// trigger off and destroys it: the plain ball must not meet the dying shot, and the bounds
// volume the shot was inside learns at once that it left.
TEST_F(PhysicsSystemTest, DestructionInsideANotificationEndsThePairsItBreaks) {
    GameObject* bounds = Make<BoxCollider>("Bounds", {}, true);
    bounds->GetComponent<BoxCollider>()->size = {10, 10, 10};
    GameObject* prop = Make("Prop", {0.9f, 0, 0}, true);
    GameObject* plain = Make("Plain", {-0.9f, 0, 0}, true);
    // At y = 3 the shot is inside the bounds, which reach to 5, but more than 1 away from both
    // balls, so the first step starts a single pair.
    GameObject* shot = Make("Shot", {0, 3, 0}, true, true);
    driver.Step();
    EXPECT_EQ(Take(), (Journal{"Bounds enter Shot", "Shot enter Bounds"}));

    // Runs during "Prop enter Shot", before the shot's side of that pair and before the pair with
    // Plain, which was registered after Prop.
    prop->GetComponent<Listener>()->onEnter = [&](Collider& other) {
        other.SetEnabled(false);
        prop->GetComponent<SphereCollider>()->SetEnabled(false);
        world.Destroy(other.gameObject);
    };
    shot->transform->SetPosition({0, 0, 0}); // touches both balls
    driver.Step();
    // The exits come in registration order, Bounds before Prop. Prop hears its exit although its
    // own collider was just switched off, and the dying shot hears nothing.
    EXPECT_EQ(Take(), (Journal{"Prop enter Shot", "Bounds exit Shot", "Prop exit Shot"}));
    EXPECT_EQ(world.Find("Shot"), nullptr);
    driver.Step(2);
    EXPECT_EQ(Take(), Journal{});
    (void)plain;
}

// Each way a notification can break another pair ends that pair in the same step, with its
// exit, whether or not the breaking call came with other changes.
TEST_F(PhysicsSystemTest, EachWayANotificationBreaksAPairEndsItInTheSameStep) {
    struct Case {
        const char* name;
        std::function<void(World&, Collider&)> breakIt;
        Journal told;
    };
    // A shot being destroyed hears nothing more; the others hear their own side too.
    const Journal toldAll{"Prop enter Shot", "Shot enter Prop", "Bounds exit Shot", "Shot exit Bounds",
                          "Prop exit Shot", "Shot exit Prop"};
    const Case cases[] = {
        {"destroyed", [](World& w, Collider& shot) { w.Destroy(shot.gameObject); },
         {"Prop enter Shot", "Bounds exit Shot", "Prop exit Shot"}},
        {"collider destroyed", [](World& w, Collider& shot) { w.Destroy(&shot); }, toldAll},
        {"disabled", [](World&, Collider& shot) { shot.SetEnabled(false); }, toldAll},
        {"deactivated", [](World&, Collider& shot) { shot.gameObject->SetActive(false); }, toldAll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World caseWorld;
        HeadlessDriver caseDriver(caseWorld);
        journal.clear();
        GameObject* bounds = Make<BoxCollider>("Bounds", {}, true);
        bounds->GetComponent<BoxCollider>()->size = {10, 10, 10};
        GameObject* prop = Make("Prop", {0.9f, 0, 0}, true);
        GameObject* shot = Make("Shot", {0, 3, 0}, true, true);
        caseDriver.Step();
        EXPECT_EQ(Take(), (Journal{"Bounds enter Shot", "Shot enter Bounds"}));

        prop->GetComponent<Listener>()->onEnter = [&](Collider& other) { c.breakIt(caseWorld, other); };
        // 0.4 from the prop and still within the bounds, so the bounds pair is an old one that the
        // hook breaks while the prop pair is just starting.
        shot->transform->SetPosition({0.5f, 0, 0});
        caseDriver.Step();
        EXPECT_EQ(Take(), c.told);
        caseDriver.Step(2);
        EXPECT_EQ(Take(), Journal{});
    }
}

TEST_F(PhysicsSystemTest, SceneUnloadInsideANotificationEndsThePassQuietly) {
    GameObject* volume = Make("Volume", {}, true);
    Make("A", {0.2f, 0, 0}, false, true);
    Make("B", {-0.2f, 0, 0}, false, true);
    volume->GetComponent<Listener>()->onEnter = [&](Collider&) { world.UnloadScene(); };
    driver.Step();
    // Volume meets A first because A was registered before B. After the unload neither A's side
    // nor the pair with B is told, and no exits follow.
    EXPECT_EQ(Take(), Journal{"Volume enter A"});
    EXPECT_EQ(world.ObjectCount(), 0u);
    // Stepping the emptied world checks that no kept pair still refers to the objects that are
    // gone.
    driver.Step();
}

TEST_F(PhysicsSystemTest, FallingBodyHitsTheFloorOnceAndRestsOnIt) {
    GameObject* floor = Make<BoxCollider>("Floor", {}, false);
    floor->GetComponent<BoxCollider>()->size = {10, 1, 10};
    GameObject* ball = Make("Ball", {0, 2, 0}, false, true, false);
    auto* body = ball->GetComponent<Rigidbody>();
    body->useGravity = true;

    driver.RunFor(2);
    EXPECT_EQ(Take(), (Journal{"Floor hit Ball", "Ball hit Floor"}));
    // The floor's top is at 0.5 and the ball's radius is 0.5, so its centre rests at 1.
    EXPECT_NEAR(ball->transform->Position().y, 1.0f, 0.02f); // resting on the top face
    EXPECT_NEAR(body->velocity.y, 0.0f, 0.2f);

    const Collision& hit = ball->GetComponent<Listener>()->lastCollision;
    EXPECT_EQ(hit.collider, floor->GetComponent<BoxCollider>());
    // The collision describes the other side, and the floor has no body.
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The normal points towards the object that receives the notification: up for the ball, down
    // for the floor.
    EXPECT_TRUE(Near(hit.normal, Vector3::Up()));
    EXPECT_GT(hit.relativeVelocity.y, 3.0f); // the floor comes up at the falling ball
    EXPECT_TRUE(Near(floor->GetComponent<Listener>()->lastCollision.normal, Vector3::Down()));
}

// A body's kind, changed while it takes part, counts from the next step: held kinematic in the
// floor it stays and hits nothing; let go, it hits the floor and is pushed out; held again, it
// stops where it is.
TEST_F(PhysicsSystemTest, ABodyChangingKindCountsFromTheNextStep) {
    GameObject* floor = Make<BoxCollider>("Floor", {}, false);
    floor->GetComponent<BoxCollider>()->size = {10, 1, 10};
    // The ball's lowest point is at 0.4, 0.1 below the floor's top, so the two overlap from the
    // start.
    GameObject* ball = Make("Ball", {0, 0.9f, 0}, false, true, true);
    auto* body = ball->GetComponent<Rigidbody>();
    // A kinematic body must ignore this velocity; the exact comparison below would catch even a
    // tiny move.
    body->velocity = {0, 1, 0};
    driver.Step(3);
    EXPECT_EQ(Take(), Journal{});
    EXPECT_EQ(ball->transform->Position().y, 0.9f);

    body->SetKinematic(false);
    driver.Step();
    EXPECT_EQ(Take(), (Journal{"Floor hit Ball", "Ball hit Floor"}));
    const float released = ball->transform->Position().y;
    EXPECT_GT(released, 0.9f);

    body->SetKinematic(true);
    driver.Step(3);
    EXPECT_EQ(ball->transform->Position().y, released);
}

// Many pairs starting at once (more than a sort by comparisons handles) are told in the order
// of their colliders' registration, the earlier first, whatever their places.
TEST_F(PhysicsSystemTest, ManyPairsEnterInTheOrderOfRegistration) {
    // 24 by 24 gives 576 boxes. 97 shares no factor with 576, so the shuffle visits each cell
    // once; order 1, for example, lands in cell 97, column 1 of row 4.
    constexpr int kSide = 24;
    std::vector<int> cells(kSide * kSide);
    for (int i = 0; i < kSide * kSide; ++i)
        cells[static_cast<size_t>(i)] = (i * 97) % (kSide * kSide); // a fixed shuffle: 97 is prime
    for (size_t order = 0; order < cells.size(); ++order) {
        const int cell = cells[order];
        // The name is the registration number, which is read back from the journal below. Boxes of
        // size 1 at a spacing of 0.9 overlap their direct and diagonal neighbours, but not those
        // two cells away at 1.8.
        GameObject* box = Make<BoxCollider>(std::to_string(order), {0.9f * (cell % kSide), 0, 0.9f * (cell / kSide)},
                                            true, true);
        box->GetComponent<BoxCollider>()->size = {1, 1, 1};
    }
    driver.Step();
    std::vector<std::pair<int, int>> told; // (first told, the other), as registered
    for (const std::string& line : Take()) {
        const size_t space = line.find(' ');
        const int self = std::stoi(line.substr(0, space));
        const int other = std::stoi(line.substr(line.rfind(' ') + 1));
        // Each pair writes two lines, such as "3 enter 8" and "8 enter 3"; keeping the one with
        // the smaller number first counts the pair once.
        if (self < other) told.emplace_back(self, other);
    }
    // Side by side there are 2 * 24 * 23 = 1104 pairs and on the diagonals 2 * 23 * 23 = 1058,
    // together 2162.
    EXPECT_EQ(told.size(), size_t{2 * kSide * (kSide - 1) + 2 * (kSide - 1) * (kSide - 1)});
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    // Finds duplicates only among neighbours, which is enough once the list is known to be sorted.
    EXPECT_EQ(std::adjacent_find(told.begin(), told.end()), told.end());
}

TEST_F(PhysicsSystemTest, HeadOnBodiesStopApproachingAndKeepTheirMomentum) {
    GameObject* left = Make("Left", {-0.45f, 0, 0}, false, true, false);
    GameObject* right = Make("Right", {0.45f, 0, 0}, false, true, false);
    auto* a = left->GetComponent<Rigidbody>();
    auto* b = right->GetComponent<Rigidbody>();
    a->velocity = {3, 0, 0};
    b->mass = 2;
    driver.Step();
    // The bodies end with a common speed: a momentum of 1 * 3 shared by a total mass of 1 + 2
    // gives 1.
    EXPECT_NEAR(a->velocity.x, 1.0f, 1e-4f);
    EXPECT_NEAR(b->velocity.x, 1.0f, 1e-4f);
    // They start 0.9 apart with radii adding up to 1, so the step must also push them out of their
    // overlap of 0.1.
    EXPECT_GE(Vector3::Distance(left->transform->Position(), right->transform->Position()), 1.0f - 1e-4f);
}

} // namespace
