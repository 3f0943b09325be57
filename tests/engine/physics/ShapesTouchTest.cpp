/*
 * Holds ShapesTouch, which answers yes or no, to what the sign of Penetration's depth says for the
 * same pair. Two tests compare them on 20000 random pairs each, one with turned boxes and spheres
 * and one with unturned boxes, in both argument orders. A table of named cases then pins both
 * functions to answers known beforehand, so they cannot merely agree on a wrong one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "engine/math/Quaternion.h"
#include "engine/physics/Shapes.h"

using namespace Engine;

namespace {

WorldShape Box(Vector3 center, Vector3 size, Quaternion rotation = Quaternion::Identity()) {
    const Vector3 axes[3] = {rotation * Vector3::Right(), rotation * Vector3::Up(),
                             rotation * Vector3::Forward()};
    return WorldShape::Box(center, axes, size * 0.5f);
}

// Depth 0, where faces just meet, counts as touching. So does a depth that is not a number,
// because the comparison is then false; writing depth >= 0 would turn that answer round.
bool PenetrationTouches(const WorldShape& a, const WorldShape& b) {
    return !(Penetration(a, b).depth < 0);
}

// The trigger test must say exactly what Penetration says, also for a box whose centre sits
// right at another's face, where the shortcut for nested boxes gives way to the full test.
TEST(ShapesTouchTest, AgreesWithPenetrationOnRandomPairs) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0, 1), angle(0, 360), sign(-1, 1);
    int touching = 0;
    int apart = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        // One trial in five lies up to 1000 from the origin on each axis, where neighbouring
        // floats are about 0.00006 apart and rounding weighs more.
        const Vector3 origin =
            Vector3(sign(random), sign(random), sign(random)) * (trial % 5 == 0 ? 1000.0f : 5.0f);
        const Quaternion turn = Quaternion::Euler(angle(random), angle(random), angle(random));
        const Vector3 outerSize(0.2f + 10 * unit(random), 0.2f + 10 * unit(random), 0.2f + 10 * unit(random));
        const WorldShape outer = Box(origin, outerSize, turn);

        // Inside, at a face (within a thousandth of its size, either side), or anywhere near.
        Vector3 local(sign(random), sign(random), sign(random));
        switch (trial % 3) {
        case 0:
            break;
        case 1:
            // Puts the centre at 0.999 to 1.001 of the half extent along x, on a side picked by
            // the old sign. y and z stay within the box, so the centre sits at that face and not
            // out past an edge.
            local.x = (local.x < 0 ? -1.0f : 1.0f) * (1 + 1e-3f * sign(random));
            break;
        default:
            local = local * 2.0f;
        }
        const Vector3 offset(local.x * outer.halfExtents.x, local.y * outer.halfExtents.y,
                             local.z * outer.halfExtents.z);
        // The offset is turned along with the outer box; otherwise local would not refer to its
        // faces.
        const Vector3 center = origin + turn * offset;
        const Vector3 innerSize(0.01f + 2 * unit(random), 0.01f + 2 * unit(random), 0.01f + 2 * unit(random));
        // The periods 3, 5 and 7 share no factor, so 105 trials in a row combine each kind of
        // placement with near and far origins and with spheres and boxes.
        const WorldShape inner =
            trial % 7 == 0
                ? WorldShape::Sphere(center, innerSize.x)
                : Box(center, innerSize, Quaternion::Euler(angle(random), angle(random), angle(random)));

        SCOPED_TRACE(trial);
        const bool expected = PenetrationTouches(inner, outer);
        EXPECT_EQ(ShapesTouch(inner, outer), expected);
        // The swapped pair gets its own expected value, since rounding may differ with the order
        // of the arguments.
        EXPECT_EQ(ShapesTouch(outer, inner), PenetrationTouches(outer, inner));
        (expected ? touching : apart) += 1;
    }
    // Both outcomes must be common, or a function that gave one fixed answer could pass.
    EXPECT_GT(touching, 5000);
    EXPECT_GT(apart, 3000);
}

// Unturned boxes, as the chain's balls are, take a short way; it must agree with the full
// test, also where faces meet exactly, far from the origin, and with values that are not finite.
TEST(ShapesTouchTest, UnturnedBoxesAgreeWithPenetration) {
    std::mt19937 random(9);
    // Quarters from -12 to 12 span -3 to 3, the same range as the random floats.
    std::uniform_int_distribution<int> quarter(-12, 12);
    std::uniform_real_distribution<float> unit(0, 1);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    int touching = 0;
    int apart = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        // Quarters make faces meet exactly; random floats and a far origin make rounding count.
        auto coordinate = [&] {
            return trial % 2 == 0 ? 0.25f * static_cast<float>(quarter(random)) : 6 * unit(random) - 3;
        };
        // These parts have no exact float form, so far from the origin even quarter steps get
        // rounded.
        const Vector3 origin = trial % 5 == 0 ? Vector3(1000.3f, -700.1f, 250.7f) : Vector3::Zero();
        WorldShape a = Box(origin + Vector3(coordinate(), coordinate(), coordinate()),
                           Vector3(0.5f + std::fabs(coordinate()), 0.5f, 0.5f + std::fabs(coordinate())));
        const WorldShape b = Box(origin + Vector3(coordinate(), coordinate(), coordinate()),
                                 Vector3(0.5f, 0.5f + std::fabs(coordinate()), 0.5f));
        // Set after the box is built, so the values reach the shape as they are. Trial 0 gets all
        // three at once.
        if (trial % 101 == 0) a.center.y = inf;
        if (trial % 103 == 0) a.halfExtents.z = inf;
        if (trial % 107 == 0) a.center.x = nan;
        SCOPED_TRACE(trial);
        const bool expected = PenetrationTouches(a, b);
        EXPECT_EQ(ShapesTouch(a, b), expected);
        EXPECT_EQ(ShapesTouch(b, a), PenetrationTouches(b, a));
        (expected ? touching : apart) += 1;
    }
    EXPECT_GT(touching, 1000);
    EXPECT_GT(apart, 3000);
}

TEST(ShapesTouchTest, NestedTouchingAndApartBoxes) {
    struct Case {
        const char* name;
        WorldShape a;
        WorldShape b;
        bool touch;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Faces touch at a centre distance of 1 = 0.5 + 0.5. The box turned by 30 degrees reaches
    // 0.683 along x, and 0.683 + 0.5 is less than 1.5, so that pair is apart.
    const Case cases[] = {
        {"small box deep inside a large one", Box({1, 0, 2}, Vector3::One() * 0.45f), Box({}, {8, 4, 13}),
         true},
        {"large box around a small one", Box({}, {8, 4, 13}), Box({1, 0, 2}, Vector3::One() * 0.45f), true},
        {"centre just inside a face", Box({0.499f, 0, 0}, Vector3::One() * 0.1f), Box({}, Vector3::One()),
         true},
        {"faces touching", Box({1, 0, 0}, Vector3::One()), Box({}, Vector3::One()), true},
        {"a hair apart", Box({1.001f, 0, 0}, Vector3::One()), Box({}, Vector3::One()), false},
        {"turned, apart", Box({1.5f, 0, 0}, Vector3::One(), Quaternion::Euler(0, 30, 0)),
         Box({}, Vector3::One()), false},
        {"a centre that is not a number", Box({nan, 0, 0}, Vector3::One()), Box({}, Vector3::One()), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShapesTouch(c.a, c.b), c.touch);
        EXPECT_EQ(PenetrationTouches(c.a, c.b), c.touch);
    }
}

} // namespace
