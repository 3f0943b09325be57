/*
 * Checks the world shapes that box and sphere colliders report and which colliders the physics
 * system counts. One test works a shape out by hand. The next builds random poses and compares
 * each shape, bit for bit, with a reference made from the transform's own queries, both before and
 * after a move. The last follows colliders from a template through cloning and destruction.
 */
#include "engine/physics/Collider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

using namespace Engine;

TEST(ColliderTest, WorldShapeFollowsPositionRotationAndScale) {
    World world;
    GameObject* parent = world.CreateGameObject("Parent");
    parent->transform->SetPosition({10, 0, 0});
    parent->transform->SetEulerAngles({0, 90, 0});
    parent->transform->SetLocalScale({2, 3, 4});
    GameObject* child = world.CreateGameObject("Child", parent->transform);
    auto* box = child->AddComponent<BoxCollider>();
    box->center = {0, 0, 1};
    box->size = {1, 1, 1};
    auto* sphere = child->AddComponent<SphereCollider>();
    sphere->radius = 0.5f;

    const WorldShape boxShape = box->GetWorldShape();
    // The local centre (0, 0, 1) is scaled by 4 to (0, 0, 4), turned to (4, 0, 0) and moved by the
    // parent's 10 to x = 14.
    EXPECT_TRUE(Near(boxShape.center, {14, 0, 0})); // forward of a quarter turn about y is right
    EXPECT_TRUE(Near(boxShape.axes[2], Vector3::Right()));
    EXPECT_TRUE(Near(boxShape.halfExtents, {1, 1.5f, 2}));
    // A sphere stays a sphere under uneven scale, so the largest factor counts: 0.5 * 4 = 2.
    EXPECT_NEAR(sphere->GetWorldShape().radius, 2.0f, 1e-5f); // the largest scale
}

namespace {

// The shapes as the transform's world pose gives them, through its matrices.
WorldShape BoxThroughPose(const BoxCollider& box) {
    const Transform& transform = *box.transform;
    const Quaternion rotation = transform.Rotation();
    const Vector3 axes[3] = {rotation * Vector3::Right(), rotation * Vector3::Up(), rotation * Vector3::Forward()};
    // Size and scale may both be negative here, so the half extents are taken as magnitudes below.
    // This also turns -0.0 into 0.0, which the bitwise comparison would tell apart.
    const Vector3 scaled = Vector3::Scale(box.size, transform.LossyScale()) * 0.5f;
    return WorldShape::Box(transform.TransformPoint(box.center), axes,
                           {std::fabs(scaled.x), std::fabs(scaled.y), std::fabs(scaled.z)});
}

WorldShape SphereThroughPose(const SphereCollider& sphere) {
    const Vector3 scale = sphere.transform->LossyScale();
    // Signs are dropped before the largest is picked, so a scale of (-3, 1, 2) gives 3.
    const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return WorldShape::Sphere(sphere.transform->TransformPoint(sphere.center), std::fabs(sphere.radius) * largest);
}

// Bytes are compared because == would call 0.0 and -0.0 equal and a NaN unequal to itself. Going
// field by field keeps any padding out of it. Fields that the kind has no use for are compared
// too, so both ways of building a shape must leave them alike.
bool SameBits(const WorldShape& a, const WorldShape& b) {
    return a.kind == b.kind && std::memcmp(&a.center, &b.center, sizeof a.center) == 0 &&
           std::memcmp(&a.radius, &b.radius, sizeof a.radius) == 0 &&
           std::memcmp(&a.axes, &b.axes, sizeof a.axes) == 0 &&
           std::memcmp(&a.halfExtents, &b.halfExtents, sizeof a.halfExtents) == 0;
}

} // namespace

// Colliders on objects without a parent build their shape without the matrices; it must be the
// very shape the matrices give, for any pose, odd values included, and with parents too.
TEST(ColliderTest, WorldShapeIsTheOneTheMatricesGiveBitForBit) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Signed zeros, tiny values and values near or past the float limit bring out differences in
    // the order of operations: 3e38f doubled overflows to infinity, and infinity times zero is not
    // a number.
    const float odd[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e-30f, 3e38f, -kInfinity, 0.1f};
    // The fixed seed repeats the same poses on each run, so the pose number in a failure message
    // can be found again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-50, 50), unit(0, 1), angle(0, 360);
    auto pick = [&] { return unit(random) < 0.2f ? odd[random() % std::size(odd)] : value(random); };
    auto vector = [&] { return Vector3(pick(), pick(), pick()); };

    // Rotations that are, or are close to, the unturned one: only the first takes the short way.
    const Quaternion nearIdentity[] = {Quaternion::Identity(), Quaternion::Euler(0, 0, 0), Quaternion::Euler(360, 0, 0),
                                       {-0.0f, 0, 0, 1}, {0, -0.0f, -0.0f, 1}, {0, 0, 0, -1}, {0, 0, 0, 2},
                                       {1e-30f, 0, 0, 1}};

    World world;
    for (int i = 0; i < 2000; ++i) {
        SCOPED_TRACE("pose " + std::to_string(i));
        Transform* parent = nullptr;
        const int depth = static_cast<int>(random() % 3); // most without a parent
        for (int level = 0; level < depth; ++level) {
            // Each holder becomes the parent of the next one, so the object ends up below the
            // whole chain.
            GameObject* holder = world.CreateGameObject("Holder", parent);
            holder->transform->SetLocalPosition(vector());
            holder->transform->SetLocalEulerAngles({angle(random), angle(random), angle(random)});
            holder->transform->SetLocalScale(unit(random) < 0.5f ? Vector3::One() : vector());
            parent = holder->transform;
        }
        GameObject* object = world.CreateGameObject("Object", parent);
        object->transform->SetLocalPosition(vector());
        // Three in ten objects get a plain turn, two in ten a raw quaternion that need not have
        // unit length, one in ten a rotation near the unturned one, and the rest keep the rotation
        // they were created with.
        const float roll = unit(random);
        if (roll < 0.3f)
            object->transform->SetLocalEulerAngles({angle(random), angle(random), angle(random)});
        else if (roll < 0.5f)
            object->transform->SetLocalRotation({pick(), pick(), pick(), pick()});
        else if (roll < 0.6f)
            object->transform->SetLocalRotation(nearIdentity[random() % std::size(nearIdentity)]);
        // Four in ten keep their initial scale. The others are split between one factor for all
        // axes and a separate factor for each.
        if (unit(random) < 0.6f) object->transform->SetLocalScale(unit(random) < 0.5f ? Vector3::One() * pick() : vector());
        auto* box = object->AddComponent<BoxCollider>();
        box->size = vector();
        box->center = unit(random) < 0.5f ? Vector3::Zero() : vector();
        auto* sphere = object->AddComponent<SphereCollider>();
        sphere->radius = pick();
        sphere->center = box->center;

        EXPECT_TRUE(SameBits(box->GetWorldShape(), BoxThroughPose(*box)));
        EXPECT_TRUE(SameBits(sphere->GetWorldShape(), SphereThroughPose(*sphere)));
        // And after a move, with the transform's kept pose gone stale.
        object->transform->SetLocalPosition(vector());
        // Nothing here tells the collider that its transform has moved, so a shape kept from the
        // earlier pose would show up as a mismatch.
        EXPECT_TRUE(SameBits(box->CachedWorldShape(), BoxThroughPose(*box)));
        EXPECT_TRUE(SameBits(sphere->CachedWorldShape(), SphereThroughPose(*sphere)));
    }
}

TEST(ColliderTest, OnlyLiveSceneCollidersTakePart) {
    World world;
    GameObject* original = world.CreateTemplate("Ball");
    original->AddComponent<SphereCollider>();
    PhysicsSystem& physics = world.System<PhysicsSystem>();
    // The template has a collider of its own, but only its clones in the scene may be counted.
    EXPECT_EQ(physics.ColliderCount(), 0u);

    GameObject* first = world.Instantiate(*original);
    GameObject* second = world.Instantiate(*original);
    EXPECT_EQ(physics.ColliderCount(), 2u);
    EXPECT_TRUE(first->GetComponent<SphereCollider>()->TakesPart());

    world.Destroy(first);
    // Destroy takes the collider out of play at once, while the object can still be queried until
    // the step below. After that step the test no longer touches it.
    EXPECT_FALSE(first->GetComponent<SphereCollider>()->TakesPart());
    HeadlessDriver(world).Step();
    EXPECT_EQ(physics.ColliderCount(), 1u);
    EXPECT_TRUE(second->GetComponent<SphereCollider>()->TakesPart());
}
