/*
 * Tests a single ball from its value to its place in the chain. Setting a value picks the body,
 * digits or prop model, effect and trigger size; further tests cover the animation flags, the
 * touching distance, and ice, fire and lightning attached to the ball. The last group lets a shot
 * meet chain balls and checks the outcome through the shared NodeManager and GameStateManager. The
 * fixtures build on one another: the first clones balls from the template, the next adds materials
 * and effects, and the last adds a gutter and the death effects. Delayed effects and contacts need
 * frames to run before they can be checked.
 */
#include "chain/NumberNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "chain/NodeManager.h"
#include "chain/NodeMotor.h"
#include "chain/PathFollower.h"
#include "core/GameStateManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "frame/SoundManager.h"
#include "fx/FXMananger.h"
#include "fx/NodeMaterialManger.h"
#include "scene/BallTemplate.h"
#include "scene/FxTemplates.h"
#include "support/ChainFixture.h"
#include "support/GameTest.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using Nodes::NodeManager;
using Nodes::NodeState;
using Nodes::NumberNode;
using States::Game::GameState;
using States::Game::GameStateManager;

// Balls cloned from the real template, with no material registry and no effect manager.
class BallTest : public GameTesting::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ballTemplate = BuildBallTemplate(world);
    }

    // Clones the template and then sets the value, so a ball already has the look of that value
    // when a test changes it again.
    NumberNode* MakeBall(int value = 2) {
        auto* node = world.Instantiate(*ballTemplate)->GetComponent<NumberNode>();
        node->NodeSetValue(value);
        return node;
    }

    // The children of the ball with this name.
    static std::vector<GameObject*> Children(const NumberNode* node, const std::string& name) {
        std::vector<GameObject*> found;
        for (Engine::Transform* child : node->transform->Children())
            if (child->gameObject->name == name) found.push_back(child->gameObject);
        return found;
    }

    GameObject* ballTemplate = nullptr;
};

// A registry whose materials are named by slot ("body3", "glyph7", "glyphK", "prop2") and the
// effect manager with the game's effect templates.
class NumberNodeTest : public BallTest {
protected:
    void SetUp() override {
        BallTest::SetUp();
        // The materials carry their slot in their names, so a test can tell from a renderer's
        // material name which table entry was chosen.
        auto* registry = Make("Materials")->AddComponent<NodeMaterialManger>();
        Name(registry->materials, "body");
        Name(registry->numMaterials, "glyph");
        // Slots 0 to 9 hold the digits; slot 10 is the thousands sign, so it is renamed from
        // glyph10 to make the expected lists readable.
        registry->numMaterials[10]->name = "glyphK";
        Name(registry->propMaterials, "prop");
        RegisterFxTemplates(world);
        Make("FX")->AddComponent<FXMananger>();
    }

    // Fills the slots in place and keeps the registry's own table size, so an index that fits the
    // registry has a named material.
    static void Name(std::vector<std::shared_ptr<Engine::Material>>& slots, const std::string& prefix) {
        for (size_t i = 0; i < slots.size(); ++i)
            slots[i] = std::make_shared<Engine::Material>(prefix + std::to_string(i));
    }

    // Checks both for a missing renderer and for an unset material before reading the name.
    static std::string MaterialName(const Engine::Renderer* renderer) {
        return renderer != nullptr && renderer->SharedMaterial() ? renderer->SharedMaterial()->name : "";
    }

    // The glyph names of the digit slots that are on, slot 0 first, and their positions.
    static std::vector<std::string> ShownGlyphs(const NumberNode* node) {
        std::vector<std::string> glyphs;
        for (size_t slot = 0; slot < node->num.size(); ++slot)
            if (node->num[slot]->ActiveSelf())
                glyphs.push_back(MaterialName(node->numMeshRenderers[slot].Get()));
        return glyphs;
    }
    // Skips the same switched-off slots as ShownGlyphs, so entry i of both results belongs to the
    // same digit.
    static std::vector<Vector3> ShownSlots(const NumberNode* node) {
        std::vector<Vector3> positions;
        for (const auto& digit : node->num)
            if (digit->ActiveSelf()) positions.push_back(digit->transform->LocalPosition());
        return positions;
    }
    // The order ice, fire, lightning, rest, bomb is a contract: PropLookCase uses the position in
    // this list as its kind.
    static std::vector<bool> EffectsShown(const NumberNode* node) {
        std::vector<bool> shown;
        for (const auto* effect : {&node->iceFX, &node->fireFX, &node->ligFX, &node->restFX, &node->bombFX})
            shown.push_back((*effect)->ActiveSelf());
        return shown;
    }
};

// ---- Looks ------------------------------------------------------------------------------

struct PlainLookCase {
    // The entries of glyphs and slots go together by index, from the leftmost digit to the
    // rightmost.
    int value;
    std::string body;
    std::vector<std::string> glyphs;
    std::vector<Vector3> slots;
};

// GoogleTest uses this to print the parameter, so a failure names the value instead of dumping the
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const PlainLookCase& look) {
    return out << look.value;
}

class PlainLookTest : public NumberNodeTest, public ::testing::WithParamInterface<PlainLookCase> {};

TEST_P(PlainLookTest, ShowsTheBodyColourAndTheDigitsInTheirSlots) {
    const PlainLookCase& look = GetParam();
    NumberNode* node = MakeBall(1025); // from a prop look, so every part has to change
    node->NodeSetValue(look.value);

    EXPECT_EQ(MaterialName(node->meshRenderer.Get()), look.body);
    EXPECT_EQ(ShownGlyphs(node), look.glyphs);
    EXPECT_EQ(ShownSlots(node), look.slots);
    EXPECT_TRUE(node->dataBall->ActiveSelf());
    EXPECT_FALSE(node->propsBall->ActiveSelf());
}

using P = NumberNode;
// The body index is the power of two less one: 8 is 2 to the 3rd, so body2. From 4096 on it stays
// at body11, and the value is shown in units of 1024: 16384 / 1024 = 16, so 1, 6, K. One glyph
// takes the middle of the three-slot row, two take the inner pair of the four-slot row.
INSTANTIATE_TEST_SUITE_P(
    Values, PlainLookTest,
    ::testing::Values(
        PlainLookCase{2, "body0", {"glyph2"}, {P::p31}}, PlainLookCase{8, "body2", {"glyph8"}, {P::p31}},
        PlainLookCase{16, "body3", {"glyph1", "glyph6"}, {P::p41, P::p42}},
        PlainLookCase{64, "body5", {"glyph6", "glyph4"}, {P::p41, P::p42}},
        PlainLookCase{512, "body8", {"glyph5", "glyph1", "glyph2"}, {P::p30, P::p31, P::p32}},
        PlainLookCase{
            1024, "body9", {"glyph1", "glyph0", "glyph2", "glyph4"}, {P::p40, P::p41, P::p42, P::p43}},
        PlainLookCase{
            2048, "body10", {"glyph2", "glyph0", "glyph4", "glyph8"}, {P::p40, P::p41, P::p42, P::p43}},
        PlainLookCase{4096, "body11", {"glyph4", "glyphK"}, {P::p41, P::p42}},
        PlainLookCase{8192, "body11", {"glyph8", "glyphK"}, {P::p41, P::p42}},
        PlainLookCase{16384, "body11", {"glyph1", "glyph6", "glyphK"}, {P::p30, P::p31, P::p32}},
        PlainLookCase{65536, "body11", {"glyph6", "glyph4", "glyphK"}, {P::p30, P::p31, P::p32}}));

// The kind is the index of both the effect in EffectsShown and the prop material, so 9 with kind 1
// expects the fire effect and prop1.
struct PropLookCase {
    int value;
    int kind;
};

std::ostream& operator<<(std::ostream& out, const PropLookCase& look) {
    return out << look.value;
}

class PropLookTest : public NumberNodeTest, public ::testing::WithParamInterface<PropLookCase> {};

TEST_P(PropLookTest, ShowsTheModelAndTheEffectOfItsKind) {
    const PropLookCase& look = GetParam();
    // Starting from a plain look with four digits proves that the prop look switches the digits
    // and the body off.
    NumberNode* node = MakeBall(1024);
    node->NodeSetValue(look.value);

    EXPECT_TRUE(NumberNode::IsPropBall(look.value));
    EXPECT_TRUE(ShownGlyphs(node).empty());
    EXPECT_FALSE(node->dataBall->ActiveSelf());
    EXPECT_TRUE(node->propsBall->ActiveSelf());
    // Comparing the whole list also catches a second effect left on beside the expected one.
    std::vector<bool> effects(5, false);
    effects[static_cast<size_t>(look.kind)] = true;
    EXPECT_EQ(EffectsShown(node), effects);
    EXPECT_EQ(MaterialName(node->propMeshRenderer.Get()), "prop" + std::to_string(look.kind));
    EXPECT_EQ(node->boxCollider->size, NumberNode::colliderSize);
}

// A double prop looks exactly like the single one of its kind.
INSTANTIATE_TEST_SUITE_P(Values, PropLookTest,
                         ::testing::Values(PropLookCase{3, 0}, PropLookCase{65, 0}, PropLookCase{9, 1},
                                           PropLookCase{257, 1}, PropLookCase{5, 2}, PropLookCase{129, 2},
                                           PropLookCase{33, 3}, PropLookCase{1025, 3}, PropLookCase{17, 4},
                                           PropLookCase{513, 4}));

TEST_F(NumberNodeTest, OnlyTheTenPropValuesArePropBalls) {
    // Several of these sit right beside a prop value, such as 32 and 34 around 33. 2049 is a power
    // of two plus one like the prop values, so that pattern alone must not be enough.
    for (int value : {0, 1, 2, 4, 7, 32, 34, 64, 66, 1024, 1026, 2049, -3})
        EXPECT_FALSE(NumberNode::IsPropBall(value)) << value;
}

TEST_F(NumberNodeTest, ValuesOutsideTheTablesFallBackWithoutDigits) {
    for (int value : {0, 6, 1000, 131072, -2}) {
        // 4096 has two glyphs on, so the empty list below shows that the second call switched them
        // off. 131072 is one doubling past 65536, the largest plain case above.
        NumberNode* node = MakeBall(4096);
        node->NodeSetValue(value);
        EXPECT_TRUE(ShownGlyphs(node).empty()) << value;
        EXPECT_EQ(MaterialName(node->meshRenderer.Get()), "body11") << value;
        EXPECT_TRUE(node->dataBall->ActiveSelf()) << value;
    }
    // The groups and effects are left as a prop look set them.
    NumberNode* prop = MakeBall(9);
    prop->NodeSetValue(0);
    EXPECT_TRUE(prop->propsBall->ActiveSelf());
    EXPECT_TRUE(prop->fireFX->ActiveSelf());
}

TEST_F(NumberNodeTest, AFormerPropShowingAPlainValueDropsItsEffectAndLargerTrigger) {
    NumberNode* node = MakeBall(9);
    node->NodeSetValue(8);
    EXPECT_EQ(EffectsShown(node), std::vector<bool>(5, false));
    // The prop look enlarges the trigger, so a plain look has to put the template's size back or
    // the ball would keep reacting at the larger size.
    EXPECT_EQ(node->boxCollider->size, Vector3::One() * BallTemplate::kTriggerSize);
}

TEST_F(BallTest, WithoutMaterialsTheLookChangesShapeButNotColour) {
    NumberNode* node = MakeBall(16);
    EXPECT_TRUE(node->num[0]->ActiveSelf());
    EXPECT_TRUE(node->num[1]->ActiveSelf());
    EXPECT_EQ(node->meshRenderer->SharedMaterial(), nullptr);
    EXPECT_EQ(node->numMeshRenderers[0]->SharedMaterial(), nullptr);
    node->NodeSetValue(3);
    EXPECT_TRUE(node->iceFX->ActiveSelf());
    EXPECT_EQ(node->propMeshRenderer->SharedMaterial(), nullptr);
    // A missing registry is an accepted state: the digits and effects still switch, and nothing
    // may be logged.
    EXPECT_TRUE(Engine::Log::Captured().empty());
}

// Seen from the camera above (world +x to the right, +z up the screen), a value reads from
// left to right with upright digits that stay inside the ball, the shorter values larger.
TEST_F(BallTest, DigitsReadLeftToRightUprightAndInsideTheBall) {
    constexpr float kRadius = NumberNode::DIAMETER / 2;
    for (const int value : {2, 16, 128, 1024, 4096, 16384}) {
        NumberNode* node = MakeBall(value);
        std::vector<float> lefts;
        float glyphHeight = 0;
        for (const auto& digit : node->num) {
            if (!digit->ActiveSelf()) continue;
            const Engine::Transform& quad = *digit->transform;
            // The quad spans -0.5 to 0.5 in its own space, so these are the middles of its top and
            // bottom edges. Equal x means it is not tilted, and a larger z at the top means it is
            // not upside down.
            const Vector3 top = quad.TransformPoint({0, 0.5f, 0}),
                          bottom = quad.TransformPoint({0, -0.5f, 0});
            EXPECT_NEAR(top.x, bottom.x, 1e-4f) << value;
            EXPECT_GT(top.z, bottom.z) << value;
            glyphHeight = top.z - bottom.z;
            for (const Vector3 corner : {Vector3{-0.5f, 0.5f, 0}, Vector3{0.5f, 0.5f, 0},
                                         Vector3{0.5f, -0.5f, 0}, Vector3{-0.5f, -0.5f, 0}}) {
                const Vector3 at = quad.TransformPoint(corner);
                // Measured from the world's origin, so this relies on the ball standing there; the
                // distance in the x-z plane is what the camera above sees.
                EXPECT_LT(std::hypot(at.x, at.z), kRadius) << value;
                EXPECT_GT(at.y, kRadius) << value; // over the top of the ball
            }
            lefts.push_back(quad.TransformPoint({-0.5f, 0, 0}).x);
        }
        // The slots are visited in index order, so ascending left edges mean that slot order is
        // reading order.
        EXPECT_TRUE(std::is_sorted(lefts.begin(), lefts.end())) << value;
        // The limit follows the glyphs shown, not the size of the number: 4096 shows two and must
        // reach 0.45 of the diameter, while 128 shows three and needs 0.3.
        EXPECT_GE(glyphHeight, (lefts.size() <= 2 ? 0.45f : 0.3f) * NumberNode::DIAMETER) << value;
    }
}

// ---- Animation --------------------------------------------------------------------------

struct AnimaCase {
    // The flags are listed in the order in which Flags reads them: Idle, Move, Stop.
    std::string playerState;
    bool stop;
    std::vector<bool> idleMoveStop;
    std::string lastAni;
};

std::ostream& operator<<(std::ostream& out, const AnimaCase& c) {
    return out << c.playerState << "/" << c.stop;
}

class AnimaTest : public BallTest, public ::testing::WithParamInterface<AnimaCase> {
protected:
    static std::vector<bool> Flags(const NumberNode* node) {
        return {node->animator->GetBool("Idle"), node->animator->GetBool("Move"),
                node->animator->GetBool("Stop")};
    }
};

TEST_P(AnimaTest, SetsOneFlagAndRemembersAllButStop) {
    const AnimaCase& c = GetParam();
    NumberNode* node = MakeBall(8);
    // Starts from Move so that there is a flag to clear and a remembered animation that Stop must
    // not overwrite.
    node->ChangeAnima("Move", false);
    node->ChangeAnima(c.playerState, c.stop);
    EXPECT_EQ(Flags(node), c.idleMoveStop);
    EXPECT_EQ(node->lastAni, c.lastAni);
}

// With the second argument true no flag ends up set, yet Idle is still remembered; Stop leaves
// Move remembered either way.
INSTANTIATE_TEST_SUITE_P(Cases, AnimaTest,
                         ::testing::Values(AnimaCase{"Stop", false, {false, false, true}, "Move"},
                                           AnimaCase{"Idle", false, {true, false, false}, "Idle"},
                                           AnimaCase{"Idle", true, {false, false, false}, "Idle"},
                                           AnimaCase{"Stop", true, {false, false, false}, "Move"}));

// Shares the parameterised fixture just for Flags. A TEST_F has no parameter, so GetParam must not
// be called here.
TEST_F(AnimaTest, ReplayResumesTheAnimationBeforeStop) {
    NumberNode* node = MakeBall(8);
    node->ChangeAnima("Move", false);
    node->ChangeAnima("Stop", false);
    // Stop was not remembered, so the replay goes back to Move and clears the Stop flag.
    node->ReplayAnima();
    EXPECT_EQ(Flags(node), (std::vector<bool>{false, true, false}));
    node->StopAnima();
    EXPECT_EQ(Flags(node), (std::vector<bool>{false, false, false}));
}

TEST_F(AnimaTest, APropBallOnlyRemembersTheAnimation) {
    NumberNode* node = MakeBall(8);
    node->ChangeAnima("Move", false);
    // From here on the ball is a prop: the flags stay at Move, set while it was plain, through
    // both changes and the reset, while lastAni still moves on to Idle.
    node->NodeSetValue(3);
    node->ChangeAnima("Stop", false);
    node->ChangeAnima("Idle", false);
    node->ResetAnima();
    EXPECT_EQ(Flags(node), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(node->lastAni, "Idle");
}

// ---- Contact between chain balls ----------------------------------------------------------

TEST_F(BallTest, BallsTouchAtMostFiftyFiveHundredthsApart) {
    struct Case {
        float a, b;
        bool touching;
    };
    // Each pair is tried in both orders, since the gap counts without its sign. In float
    // arithmetic 10.55 - 10 comes out slightly above 0.55, so the comparison has to allow for
    // rounding further along the path.
    for (const Case& c : {Case{2.0f, 2.55f, true}, Case{2.55f, 2.0f, true}, Case{10.0f, 10.55f, true},
                          Case{2.0f, 2.56f, false}, Case{2.56f, 2.0f, false}, Case{0.0f, 0.0f, true}}) {
        NumberNode* first = MakeBall();
        NumberNode* second = MakeBall();
        first->pathFollower->SetDistanceTravelled(c.a);
        second->pathFollower->SetDistanceTravelled(c.b);
        EXPECT_EQ(first->IsTouching(second), c.touching) << c.a << " " << c.b;
    }
    EXPECT_FALSE(MakeBall()->IsTouching(nullptr));
}

TEST_F(BallTest, KillPlaysTheCombineSoundUnlessTheBallDiesQuietly) {
    NumberNode* loud = MakeBall();
    loud->Kill();
    NumberNode* quiet = MakeBall();
    // Clearing dieBomb silences the death but does not prevent it: both balls end up not alive,
    // and one sound request remains.
    quiet->dieBomb = false;
    quiet->Kill();
    EXPECT_FALSE(loud->alive);
    EXPECT_FALSE(quiet->alive);
    const auto& plays = Frame::SoundManager::Instance()->playOnceRequests;
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].name, "Combine");
    EXPECT_FALSE(plays[0].loop);
    EXPECT_FALSE(plays[0].music);
}

// ---- Attachments ------------------------------------------------------------------------

TEST_F(NumberNodeTest, IceAskedForTwiceIsAttachedOnce) {
    NumberNode* node = MakeBall();
    node->AddIce(0.5f);
    // The second request comes while the first is still waiting and must not lead to a second
    // piece of ice.
    node->AddIce(0.5f);
    // Stops at 0.45 s, short of the 0.5 s delay; the next run ends at 0.55 s, just past it. The
    // margins keep frame rounding out of the result.
    driver.RunFor(0.45f);
    EXPECT_TRUE(Children(node, "Ice").empty());
    driver.RunFor(0.1f);
    const std::vector<GameObject*> ice = Children(node, "Ice");
    ASSERT_EQ(ice.size(), 1u);
    EXPECT_EQ(node->ice.Get(), ice[0]);
    EXPECT_EQ(ice[0]->transform->LocalPosition(), Vector3(0, -0.003f, 0));
    EXPECT_EQ(ice[0]->transform->LocalScale(), Vector3::One());
}

TEST_F(NumberNodeTest, ThawingBreaksTheIceAndANewFreezeAttachesAFreshOne) {
    NumberNode* node = MakeBall();
    // Even with no delay the ice is attached when the frame runs, so a step is needed before
    // reading it.
    node->AddIce(0);
    Step();
    GameObject* firstIce = node->ice.Get();
    ASSERT_NE(firstIce, nullptr);

    node->RemoveIce();
    node->AddIce(0); // in the same frame: the old ice no longer counts
    Step();
    ASSERT_EQ(Children(node, "Ice").size(), 1u);
    EXPECT_NE(Children(node, "Ice")[0], firstIce);
    // The thaw leaves a separate breaking effect on the ball, which has to be gone again after
    // 1.05 s.
    EXPECT_EQ(Children(node, "IceEnd").size(), 1u);
    driver.RunFor(1.05f);
    EXPECT_TRUE(Children(node, "IceEnd").empty());
}

TEST_F(NumberNodeTest, ThawingCancelsIceStillOnItsWay) {
    NumberNode* node = MakeBall();
    node->AddIce(1);
    node->RemoveIce();
    // Runs well past the one-second delay, so ice that was merely late would be caught too.
    driver.RunFor(1.5f);
    EXPECT_TRUE(Children(node, "Ice").empty());
}

TEST_F(NumberNodeTest, FireBurnsAfterItsDelayForAFixedTime) {
    NumberNode* node = MakeBall();
    node->AddFire(0.5f);
    node->AddFire(0.5f);
    driver.RunFor(0.45f);
    EXPECT_TRUE(Children(node, "Fire").empty());
    driver.RunFor(0.1f);
    ASSERT_EQ(Children(node, "Fire").size(), 1u);
    EXPECT_EQ(node->fire->transform->LocalPosition(), Vector3::Zero());
    // The fire started at about 0.5 s and the clock stands at 0.55 s, so a further full lifetime
    // is sure to pass its end.
    driver.RunFor(FXMananger::kFireLifetime);
    EXPECT_TRUE(Children(node, "Fire").empty());
}

TEST_F(NumberNodeTest, OneLightningStarAtTheBallsCentre) {
    NumberNode* node = MakeBall();
    node->AddLightningStar();
    node->AddLightningStar();
    // Read without a step in between: unlike ice and fire, the star is attached during the call
    // itself.
    const std::vector<GameObject*> stars = Children(node, "LightningStar");
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_EQ(stars[0]->transform->LocalPosition(), Vector3::Zero());
}

TEST_F(BallTest, WithoutTheEffectManagerNothingIsAttached) {
    NumberNode* node = MakeBall();
    // Counts the template's own children first, so anything attached by the calls below shows as a
    // difference.
    const size_t children = static_cast<size_t>(node->transform->ChildCount());
    node->AddIce(0);
    node->AddFire(0);
    node->AddLightningStar();
    node->RemoveIce();
    driver.RunFor(0.1f);
    EXPECT_EQ(static_cast<size_t>(node->transform->ChildCount()), children);
    EXPECT_TRUE(Engine::Log::Captured().empty());
}

TEST_F(NumberNodeTest, NothingRunsForABallThatIsGone) {
    // Taken before the ball exists, so equality at the end means that the ball is gone and that
    // neither delayed effect left an object behind.
    const size_t before = world.ObjectCount();
    NumberNode* node = MakeBall();
    node->AddIce(0); // falls due in the frame the ball goes
    node->AddFire(0.2f);
    world.Destroy(node->gameObject);
    driver.RunFor(0.5f);
    EXPECT_EQ(world.ObjectCount(), before);
}

// ---- A shot reaching the chain ------------------------------------------------------------

class ShotContactTest : public NumberNodeTest {
protected:
    void SetUp() override {
        NumberNodeTest::SetUp();
        ChainTesting::RegisterDeathEffects(world);
        scene.Build(world); // a straight gutter along x
    }

    // Puts a ball at rest in the chain. The path distance and the world position are set
    // separately and must agree, because the chain goes by the one and the physics contact by the
    // other; with the gutter along x, the distance is the x coordinate.
    NumberNode* ChainBall(int value, float distance) {
        NumberNode* node = MakeBall(value);
        node->SetState(NodeState::GUTTER);
        node->nodeMotor->SetEnabled(false);
        node->pathFollower->SetDistanceTravelled(distance);
        node->transform->SetPosition({distance, 0, 0});
        NodeManager::AddNode(node);
        return node;
    }

    // Leaves the motor on and the ball out of the chain, so a later check of either tells whether
    // the contact took it in.
    NumberNode* Shot(int value, Vector3 position, NodeState role = NodeState::PROJECTILE) {
        NumberNode* node = MakeBall(value);
        node->SetState(role);
        node->transform->SetPosition(position);
        return node;
    }

    // Counts the occurrences instead of asking whether the ball is present, so a double insertion
    // gives 2.
    static int TimesInChain(const NumberNode* node) {
        int times = 0;
        for (const NumberNode* inChain : NodeManager::GetNodes())
            times += inChain == node ? 1 : 0;
        return times;
    }

    ChainTesting::ChainScene scene;
};

TEST_F(ShotContactTest, AShotTouchingTwoChainBallsIsInsertedOnce) {
    ChainBall(2, 5.0f);
    ChainBall(4, 5.5f);
    // Midway between the balls at 5.0 and 5.5, about 0.27 from each centre, so it overlaps both
    // and both contacts arrive in the same step.
    NumberNode* shot = Shot(8, {5.25f, 0, 0.1f});
    Step();

    EXPECT_EQ(TimesInChain(shot), 1);
    EXPECT_EQ(NodeManager::GetNodes().Count(), 3);
    EXPECT_EQ(NodeManager::newlyInsertedNode.Get(), shot);
    EXPECT_EQ(shot->state, NodeState::COMBIN);
    EXPECT_FALSE(shot->nodeMotor->IsEnabled());
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::DISPERSING);
}

TEST_F(ShotContactTest, AShotHittingAPropBallIsDestroyedAndStartsTheProp) {
    NumberNode* prop = ChainBall(NodeManager::fireBallValue, 5.0f);
    NumberNode* shot = Shot(16, {5.3f, 0, 0});
    // The raw pointer must not be used once the shot is destroyed; the handle turns false instead.
    Engine::Handle<NumberNode> shotHandle(shot);
    Step();

    EXPECT_FALSE(shotHandle);
    // The prop alone remains: the shot was used up without being inserted, and its value lives on
    // in shootBallValue.
    EXPECT_EQ(NodeManager::GetNodes().Count(), 1);
    EXPECT_FALSE(prop->boxCollider->IsEnabled());
    EXPECT_EQ(NodeManager::newlyPropNode.Get(), prop);
    EXPECT_EQ(NodeManager::shootBallValue, 16);
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::Prop);
}

TEST_F(ShotContactTest, ContactsThatLeaveTheShotFlying) {
    struct Case {
        const char* what;
        NodeState shotRole;
        NodeState touchedRole;
        bool touchedInChain;
    };
    // Each case breaks one condition for an insertion: the moving ball must be a projectile, and
    // the touched ball must have the gutter role and be in the chain.
    for (const Case& c :
         {Case{"a waiting ball", NodeState::PREVIEW, NodeState::GUTTER, true},
          Case{"touching a waiting ball", NodeState::PROJECTILE, NodeState::PREVIEW, false},
          Case{"touching a ball out of the chain", NodeState::PROJECTILE, NodeState::GUTTER, false}}) {
        NumberNode* touched = ChainBall(2, 5.0f);
        touched->SetState(c.touchedRole);
        // ChainBall always links the ball, so the cases that need it outside the chain take it out
        // again.
        if (!c.touchedInChain) NodeManager::RemoveNode(touched);
        NumberNode* shot = Shot(8, {5.3f, 0, 0}, c.shotRole);
        Step();

        EXPECT_EQ(TimesInChain(shot), 0) << c.what;
        EXPECT_TRUE(shot->nodeMotor->IsEnabled()) << c.what;
        EXPECT_EQ(GameStateManager::GetGameState(), GameState::PREINSERTION) << c.what;
        // Both balls are removed and a frame is run, because destruction takes effect at the
        // frame's end; otherwise they would still lie where the next case places its own.
        world.Destroy(touched->gameObject);
        world.Destroy(shot->gameObject);
        Step();
    }
}

} // namespace
