// The physics keeps collider shapes, proxies, grid cells and touching pairs from one step to the
// next. These tests change what those depend on and check that the very next step (or ray
// cast) sees the change, and that over random layouts the notifications are exactly those
// that testing every pair afresh in every step gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

using namespace Engine;

namespace {

using Journal = std::vector<std::string>;

class Listener : public Behaviour<Listener> {
public:
    explicit Listener(Journal* journal = nullptr) : journal(journal) {}
    Journal* journal;
    void OnTriggerEnter(Collider& other) override {
        journal->push_back(gameObject->name + " enter " + other.gameObject->name);
    }
    void OnTriggerExit(Collider& other) override {
        journal->push_back(gameObject->name + " exit " + other.gameObject->name);
    }
};

// A box that counts how often its shape is worked out.
class CountingBox : public Behaviour<CountingBox, BoxCollider> {
public:
    mutable int builds = 0;
    WorldShape GetWorldShape() const override {
        ++builds;
        return BoxCollider::GetWorldShape();
    }
};

struct PhysicsCacheTest : ::testing::Test {
    World world;
    HeadlessDriver driver{world};
    Journal journal;

    // A box trigger volume at the origin of the current world, long along x, without a body.
    GameObject* MakeVolume() {
        GameObject* volume = World::Current().CreateGameObject("Volume");
        auto* box = volume->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {20, 2, 2};
        volume->AddComponent<Listener>(&journal);
        return volume;
    }
    // A plain box with a kinematic body, under `parent`.
    GameObject* MakeBall(Transform* parent, Vector3 localPosition) {
        GameObject* ball = World::Current().CreateGameObject("Ball", parent);
        ball->transform->SetLocalPosition(localPosition);
        ball->AddComponent<BoxCollider>();
        auto* body = ball->AddComponent<Rigidbody>();
        body->SetKinematic(true);
        body->useGravity = false;
        ball->AddComponent<Listener>(&journal);
        return ball;
    }
    Journal Take() { return std::exchange(journal, {}); }
};

const Journal kEnter{"Volume enter Ball", "Ball enter Volume"};
const Journal kExit{"Volume exit Ball", "Ball exit Volume"};

} // namespace

// The ball starts above the volume, under a holder at the origin; each change brings it in,
// and the next step tells so. Then the change is undone, and the step after tells it left.
TEST_F(PhysicsCacheTest, AChangedColliderIsSeenWhereItIsNowAtTheNextStep) {
    struct Scene {
        GameObject* holder;
        GameObject* ball;
        GameObject* elsewhere;
    };
    struct Case {
        const char* name;
        std::function<void(Scene&)> change, undo;
    };
    const Case cases[] = {
        {"moved", [](Scene& s) { s.ball->transform->SetLocalPosition({3, 0.5f, 0}); },
         [](Scene& s) { s.ball->transform->SetLocalPosition({0, 5, 0}); }},
        {"its parent moved", [](Scene& s) { s.holder->transform->SetPosition({0, -4.5f, 0}); },
         [](Scene& s) { s.holder->transform->SetPosition({}); }},
        {"its parent turned", [](Scene& s) { s.holder->transform->SetEulerAngles({0, 0, 90}); },
         [](Scene& s) { s.holder->transform->SetEulerAngles({}); }},
        {"its parent was scaled", [](Scene& s) { s.holder->transform->SetLocalScale({1, 0.1f, 1}); },
         [](Scene& s) { s.holder->transform->SetLocalScale({1, 1, 1}); }},
        {"it was scaled", [](Scene& s) { s.ball->transform->SetLocalScale({1, 9, 1}); },
         [](Scene& s) { s.ball->transform->SetLocalScale({1, 1, 1}); }},
        {"it changed parent",
         [](Scene& s) { s.ball->transform->SetParent(s.elsewhere->transform, false); },
         [](Scene& s) { s.ball->transform->SetParent(s.holder->transform, false); }},
        {"its size changed", [](Scene& s) { s.ball->GetComponent<BoxCollider>()->size = {1, 9, 1}; },
         [](Scene& s) { s.ball->GetComponent<BoxCollider>()->size = {1, 1, 1}; }},
        {"its centre changed", [](Scene& s) { s.ball->GetComponent<BoxCollider>()->center = {0, -5, 0}; },
         [](Scene& s) { s.ball->GetComponent<BoxCollider>()->center = {}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World caseWorld;
        HeadlessDriver caseDriver(caseWorld);
        journal.clear();
        MakeVolume();
        Scene scene;
        scene.holder = caseWorld.CreateGameObject("Holder");
        scene.elsewhere = caseWorld.CreateGameObject("Elsewhere");
        scene.elsewhere->transform->SetPosition({0, -5, 0});
        scene.ball = MakeBall(scene.holder->transform, {0, 5, 0});
        caseDriver.Step(3);
        EXPECT_EQ(Take(), Journal{});

        c.change(scene);
        caseDriver.Step();
        EXPECT_EQ(Take(), kEnter);
        caseDriver.Step(2);
        EXPECT_EQ(Take(), Journal{}) << "staying inside";
        c.undo(scene);
        caseDriver.Step();
        EXPECT_EQ(Take(), kExit);
    }
}

// Whether a pair notifies can change with nothing moving: the trigger flag, or the body.
TEST_F(PhysicsCacheTest, APairStartsAndEndsWhenItsRulesChangeInPlace) {
    GameObject* volume = MakeVolume();
    auto* volumeBox = volume->GetComponent<BoxCollider>();
    volumeBox->isTrigger = false;
    GameObject* ball = MakeBall(nullptr, {1, 0, 0});
    driver.Step(2);
    EXPECT_EQ(Take(), Journal{}) << "plain colliders, kinematic body";

    volumeBox->isTrigger = true;
    driver.Step();
    EXPECT_EQ(Take(), kEnter);
    ball->GetComponent<Rigidbody>()->SetEnabled(false);
    driver.Step();
    EXPECT_EQ(Take(), kExit) << "a trigger without a body on either side";
    ball->GetComponent<Rigidbody>()->SetEnabled(true);
    driver.Step();
    EXPECT_EQ(Take(), kEnter);
    world.Destroy(ball->GetComponent<Rigidbody>());
    driver.Step();
    EXPECT_EQ(Take(), kExit) << "its body asked to be destroyed";
    ball->AddComponent<Rigidbody>()->SetKinematic(true);
    driver.Step();
    EXPECT_EQ(Take(), kEnter);
    volumeBox->isTrigger = false;
    driver.Step();
    EXPECT_EQ(Take(), kExit);
}

// A body added to the ball's parent after the ball was first paired: the ball's collider moves
// with it, and two colliders on one body never pair.
TEST_F(PhysicsCacheTest, ABodyAddedAboveAColliderIsTakenAtTheNextStep) {
    GameObject* holder = world.CreateGameObject("Holder");
    GameObject* part = world.CreateGameObject("Part", holder->transform);
    part->AddComponent<BoxCollider>()->isTrigger = true;
    part->AddComponent<Listener>(&journal);
    GameObject* other = world.CreateGameObject("Other", holder->transform);
    other->transform->SetLocalPosition({0.5f, 0, 0});
    other->AddComponent<BoxCollider>();
    other->AddComponent<Listener>(&journal);
    driver.Step();
    EXPECT_EQ(Take(), Journal{}) << "no body yet";

    auto* body = holder->AddComponent<Rigidbody>();
    body->SetKinematic(true);
    driver.Step();
    EXPECT_EQ(Take(), Journal{}) << "one body for both";

    body->SetEnabled(false);
    auto* own = other->AddComponent<Rigidbody>();
    own->SetKinematic(true);
    driver.Step();
    EXPECT_EQ(Take(), (Journal{"Part enter Other", "Other enter Part"}));
}

TEST_F(PhysicsCacheTest, NewCollidersArePickedUpAndDestroyedOnesDropped) {
    MakeVolume();
    GameObject* ball = MakeBall(nullptr, {0, 0, 0});
    driver.Step();
    EXPECT_EQ(Take(), kEnter);

    GameObject* late = MakeBall(nullptr, {1, 0, 0});
    late->name = "Late";
    driver.Step();
    EXPECT_EQ(Take(), (Journal{"Volume enter Late", "Late enter Volume"}));

    world.Destroy(ball->GetComponent<BoxCollider>());
    driver.Step();
    EXPECT_EQ(Take(), kExit);
    driver.Step(2);
    EXPECT_EQ(Take(), Journal{});
    ball->AddComponent<SphereCollider>();
    driver.Step();
    EXPECT_EQ(Take(), kEnter);
}

// A ray cast between steps sees a collider where it is now, not where the last step saw it.
TEST_F(PhysicsCacheTest, RayCastsSeeAMoveMadeSinceTheLastStep) {
    GameObject* ball = MakeBall(nullptr, {0, 0, 5});
    driver.Step();
    const Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);

    ball->transform->SetPosition({0, 0, 8});
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-5f);
    ball->GetComponent<BoxCollider>()->size = {1, 1, 3};
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-5f);
    ball->transform->SetPosition({0, 5, 8});
    EXPECT_FALSE(Physics::Raycast(ray, hit));
}

// A collider that stays put is not worked out again, however many steps go by, nor when it is
// only set to where it already was; a real move rebuilds it once.
TEST_F(PhysicsCacheTest, AStaticColliderIsNotWorkedOutAgain) {
    GameObject* wall = world.CreateGameObject("Wall");
    auto* box = wall->AddComponent<CountingBox>();
    MakeBall(nullptr, {0, 0, 0});
    driver.Step();
    const int first = box->builds;
    EXPECT_GE(first, 1);
    driver.Step(10);
    EXPECT_EQ(box->builds, first);

    wall->transform->SetPosition({0, 0, 0}); // the same place: the stamp moves, the shape does not
    driver.Step();
    EXPECT_EQ(box->builds, first + 1);
    wall->transform->SetPosition({0, 0, 0.25f});
    driver.Step(3);
    EXPECT_EQ(box->builds, first + 2);
}

// Random layouts of spheres and boxes, triggers and plain colliders, with kinematic bodies or
// none, some under moving holders, some piled on one point. In each step some move a little
// or far, are set again where they are, change size or centre, change parent or holders move;
// now and then a collider is added. The notifications of each step must be those of a fresh
// test of every pair: the exits of pairs that stopped touching, then the enters of those that
// started, each in the order the colliders were registered.
TEST_F(PhysicsCacheTest, NotificationsMatchTestingEveryPairAfreshInEveryStep) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        World caseWorld;
        HeadlessDriver caseDriver(caseWorld);
        journal.clear();
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> place(-4, 4), unit(0, 1), nudge(-0.15f, 0.15f);

        std::vector<GameObject*> holders;
        for (int i = 0; i < 3; ++i) {
            GameObject* holder = caseWorld.CreateGameObject("Holder" + std::to_string(i));
            holder->transform->SetPosition({place(random), 0, place(random)});
            holders.push_back(holder);
        }
        std::vector<Collider*> colliders; // in registration order
        auto add = [&](Vector3 position) {
            const int index = static_cast<int>(colliders.size());
            Transform* parent = unit(random) < 0.25f ? holders[static_cast<size_t>(index) % holders.size()]->transform
                                                     : nullptr;
            GameObject* object = caseWorld.CreateGameObject("O" + std::to_string(index), parent);
            object->transform->SetPosition(position);
            Collider* collider;
            if (unit(random) < 0.5f) {
                auto* box = object->AddComponent<BoxCollider>();
                box->size = {0.4f + unit(random), 0.4f + unit(random), 0.4f + unit(random)};
                if (unit(random) < 0.5f) object->transform->SetEulerAngles({0, 90 * unit(random), 0});
                collider = box;
            } else {
                auto* sphere = object->AddComponent<SphereCollider>();
                sphere->radius = 0.2f + 0.5f * unit(random);
                collider = sphere;
            }
            collider->isTrigger = unit(random) < 0.4f;
            if (unit(random) < 0.6f) {
                auto* body = object->AddComponent<Rigidbody>();
                body->SetKinematic(true);
                body->useGravity = false;
            }
            object->AddComponent<Listener>(&journal);
            colliders.push_back(collider);
        };
        for (int i = 0; i < 50; ++i)
            add({place(random), 0.3f * place(random), place(random)});
        const Vector3 pile(1, 0, 1);
        for (int i = 0; i < 6; ++i)
            add(pile);
        // A volume around everything, as the game's bounds; it stays.
        add({});
        const size_t volume = colliders.size() - 1;
        colliders[volume]->isTrigger = true;
        colliders[volume]->transform->SetParent(nullptr);
        colliders[volume]->transform->SetLocalScale({30, 30, 30});

        using Key = std::pair<size_t, size_t>;
        auto touching = [&] {
            std::set<Key> now;
            for (size_t i = 0; i < colliders.size(); ++i)
                for (size_t j = i + 1; j < colliders.size(); ++j) {
                    const Collider* a = colliders[i];
                    const Collider* b = colliders[j];
                    if (a->gameObject == b->gameObject) continue;
                    Rigidbody* bodyA = a->AttachedRigidbody();
                    Rigidbody* bodyB = b->AttachedRigidbody();
                    if (bodyA && bodyA == bodyB) continue;
                    if (!(a->isTrigger || b->isTrigger) || !(bodyA || bodyB)) continue;
                    if (ShapesTouch(a->GetWorldShape(), b->GetWorldShape())) now.insert({i, j});
                }
            return now;
        };
        auto name = [&](size_t i) { return colliders[i]->gameObject->name; };

        std::set<Key> before;
        for (int step = 0; step < 60; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            for (size_t i = 0; i < colliders.size(); ++i) {
                if (i == volume) continue;
                Transform* transform = colliders[i]->transform;
                const float roll = unit(random);
                if (roll < 0.25f) {
                    transform->Translate({nudge(random), 0, nudge(random)});
                } else if (roll < 0.28f) {
                    transform->SetPosition({place(random), 0.3f * place(random), place(random)});
                } else if (roll < 0.40f) {
                    transform->SetPosition(transform->Position()); // set again where it is
                } else if (roll < 0.42f) {
                    if (auto* box = dynamic_cast<BoxCollider*>(colliders[i]))
                        box->size = box->size * (0.7f + 0.6f * unit(random));
                    else
                        static_cast<SphereCollider*>(colliders[i])->radius *= 0.7f + 0.6f * unit(random);
                } else if (roll < 0.43f) {
                    colliders[i]->center = {nudge(random), 0, nudge(random)};
                } else if (roll < 0.44f) {
                    transform->SetParent(unit(random) < 0.5f ? nullptr : holders[i % holders.size()]->transform);
                }
            }
            for (GameObject* holder : holders) {
                const float roll = unit(random);
                if (roll < 0.2f) holder->transform->Translate({nudge(random), 0, nudge(random)});
                else if (roll < 0.25f) holder->transform->SetEulerAngles({0, 360 * unit(random), 0});
                else if (roll < 0.28f) holder->transform->SetLocalScale(Vector3::One() * (0.8f + 0.4f * unit(random)));
            }
            if (step % 10 == 5) add({place(random), 0, place(random)});

            caseDriver.Step();
            const std::set<Key> now = touching();
            Journal expected;
            for (const Key& key : before)
                if (!now.count(key)) {
                    expected.push_back(name(key.first) + " exit " + name(key.second));
                    expected.push_back(name(key.second) + " exit " + name(key.first));
                }
            for (const Key& key : now)
                if (!before.count(key)) {
                    expected.push_back(name(key.first) + " enter " + name(key.second));
                    expected.push_back(name(key.second) + " enter " + name(key.first));
                }
            ASSERT_EQ(Take(), expected);
            before = now;
        }
    }
}
