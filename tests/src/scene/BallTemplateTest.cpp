/*
 * Checks the ball template and the clones made from it. BuildBallTemplate assembles one ball and
 * registers it under its path, and Instantiate copies it with its whole tree of parts. The tests
 * then look at a clone through its NumberNode, whose handles must lead into the clone itself, and
 * at the state a new ball starts in. The layer depends on what is defined before the template is
 * built.
 */
#include "scene/BallTemplate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain/NodeMotor.h"
#include "chain/NumberNode.h"
#include "chain/PathFollower.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Layers.h"
#include "support/GameTest.h"

namespace {

using Engine::GameObject;
using Nodes::NumberNode;

class BallTemplateTest : public GameTesting::GameTest {
protected:
    // True when `part` is `root` or lies below it.
    static bool Within(const GameObject* part, const GameObject* root) {
        // Null counts as not within, so a handle that was never wired fails the check instead of
        // crashing it.
        return part != nullptr && (part == root || part->transform->IsChildOf(root->transform));
    }
    // For handles to components: tests for null before it reaches for the object that carries the
    // component.
    static bool Within(const Engine::Component* part, const GameObject* root) {
        return part != nullptr && Within(part->gameObject, root);
    }
};

TEST_F(BallTemplateTest, IsRegisteredUnderItsPath) {
    GameObject* ball = BuildBallTemplate(world);
    EXPECT_EQ(world.resources.LoadTemplate(BallTemplate::kPath), ball);
    EXPECT_TRUE(ball->IsTemplate());
}

TEST_F(BallTemplateTest, ACloneHasEveryPartWiredToItself) {
    GameObject* original = BuildBallTemplate(world);
    // If a handle were copied as it is, it would still point into the original. The ball would
    // look complete, yet changing it would change the template, which is why each part is tested
    // for lying below the clone.
    GameObject* ball = world.Instantiate(*original);
    auto* node = ball->GetComponent<NumberNode>();
    ASSERT_NE(node, nullptr);

    // The list holds the addresses of the handles, so the loop reads the node's own fields and
    // makes no copies of them.
    for (const auto* part :
         {&node->dataBall, &node->propsBall, &node->iceFX, &node->fireFX, &node->ligFX, &node->restFX,
          &node->bombFX, &node->num[0], &node->num[1], &node->num[2], &node->num[3]})
        EXPECT_TRUE(Within(part->Get(), ball)) << (part->Get() ? part->Get()->name : "missing");
    EXPECT_EQ(node->dataBall->name, BallTemplate::kDataBallName);
    EXPECT_EQ(node->propsBall->name, BallTemplate::kPropsBallName);
    // The order counts, not just the presence: slot 2 must hold the object num2, and the renderer
    // in slot 2 must sit on that same object.
    for (size_t slot = 0; slot < node->num.size(); ++slot) {
        EXPECT_EQ(node->num[slot]->name, "num" + std::to_string(slot));
        EXPECT_EQ(node->numMeshRenderers[slot]->gameObject, node->num[slot].Get());
    }

    EXPECT_EQ(node->pathFollower->gameObject, ball);
    EXPECT_EQ(node->nodeMotor->gameObject, ball);
    EXPECT_EQ(node->boxCollider->gameObject, ball);
    ASSERT_TRUE(Within(node->animator.Get(), ball));
    EXPECT_EQ(node->animator->gameObject->name, BallTemplate::kJellyBoxName);
    EXPECT_TRUE(node->meshRenderer->gameObject->transform->IsChildOf(node->animator->transform));
    EXPECT_EQ(node->propMeshRenderer->gameObject, node->propsBall.Get());
    // The jelly body hangs below the numbered group, so hiding the group hides it.
    EXPECT_TRUE(node->animator->transform->IsChildOf(node->dataBall->transform));
}

TEST_F(BallTemplateTest, ACloneStartsAsAPlainBallThatTriggersOnTheNodeLayer) {
    GameObject* ball = world.Instantiate(*BuildBallTemplate(world));
    auto* node = ball->GetComponent<NumberNode>();

    // This index holds when no layer of that name was defined beforehand; the last test covers the
    // other case.
    EXPECT_EQ(ball->layer, BallTemplate::kNodeLayerIndex);
    EXPECT_EQ(Engine::Layers::LayerToName(ball->layer), "NodeLayer");
    EXPECT_TRUE(node->boxCollider->isTrigger);
    EXPECT_EQ(node->boxCollider->size, Engine::Vector3::One() * BallTemplate::kTriggerSize);
    auto* body = ball->GetComponent<Engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // A kinematic body is not pushed by forces, so the ball stays under the control of the code
    // that moves it.
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(body->useGravity);

    EXPECT_TRUE(node->alive);
    EXPECT_EQ(node->lastAni, "Idle");
    EXPECT_EQ(node->BallAnimals, (std::vector<std::string>{"Idle", "Move", "Stop"}));
    // Each of these names must also be a parameter of the ball's machine, or setting it as a flag
    // would find nothing.
    for (const auto& name : node->BallAnimals)
        EXPECT_GE(node->animator->Controller()->FindParameter(name), 0) << name;
    for (const auto& digit : node->num)
        EXPECT_FALSE(digit->ActiveSelf());
    for (const auto* effect : {&node->iceFX, &node->fireFX, &node->ligFX, &node->restFX, &node->bombFX})
        EXPECT_FALSE((*effect)->ActiveSelf());
    EXPECT_FALSE(node->propsBall->ActiveSelf());
    EXPECT_TRUE(node->dataBall->ActiveSelf());
}

TEST_F(BallTemplateTest, KeepsANodeLayerDefinedElsewhere) {
    // Must happen before the build, which looks the layer up by name. The clone then carries 12
    // and not the template's own index.
    ASSERT_TRUE(Engine::Layers::Define(12, "NodeLayer"));
    GameObject* ball = world.Instantiate(*BuildBallTemplate(world));
    EXPECT_EQ(ball->layer, 12);
}

} // namespace
