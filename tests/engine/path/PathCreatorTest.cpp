/*
 * Checks that a clone of a template holds the same path object as the original, yet answers
 * through its own transform, with points and directions in world space.
 */
#include "engine/path/PathCreator.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace Engine;

TEST(PathCreator, AnswersInWorldSpaceAndClonesShareThePath) {
    World world;
    GameObject* gutter = world.CreateTemplate("Gutter");
    auto* creator = gutter->AddComponent<PathCreator>();
    creator->SetPath(
        std::make_shared<BezierPath>(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));

    GameObject* placed = world.Instantiate(*gutter);
    placed->transform->SetPosition({10, 0, 5});
    placed->transform->SetEulerAngles({0, 90, 0}); // the path's +x now runs along world -z
    auto* copy = placed->GetComponent<PathCreator>();
    EXPECT_EQ(copy->Path(), creator->Path());
    EXPECT_NEAR(copy->Length(), 3.0f, 1e-3f);
    // Local (2, 0, 0) turns into (0, 0, -2), and the position (10, 0, 5) brings it to (10, 0, 3).
    EXPECT_TRUE(Near(copy->GetPointAtDistance(2, EndOfPathInstruction::Stop), {10, 0, 3}, 1e-3f));
    EXPECT_TRUE(Near(copy->GetDirectionAtDistance(1), {0, 0, -1}, 1e-3f));
    EXPECT_NEAR(copy->GetClosestDistanceAlongPath({10, 1, 4}), 1.0f, 1e-2f);
}
