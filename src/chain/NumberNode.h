#pragma once
// A numbered ball: its value and role, its look, its animation, the attachments props put on
// it, and the hand-over to the chain manager when a shot ball touches it.
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "chain/NodeState.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"

namespace Engine {
class Animator;
class BoxCollider;
class MeshRenderer;
class SkinnedMeshRenderer;
} // namespace Engine
namespace Following {
class PathFollower;
}
namespace Motors {
class NodeMotor;
}

namespace MathLists {
class NodeLink;
class NodeLinkedList;
} // namespace MathLists

namespace Nodes {

// Where a ball is linked, kept on the ball so that the chain finds its link without a search.
// A copy (the clone of a ball) is linked nowhere.
class ChainPlace {
public:
    ChainPlace() = default;
    ChainPlace(const ChainPlace&) {}
    ChainPlace& operator=(const ChainPlace&) { return *this; }

private:
    friend class MathLists::NodeLinkedList;
    void Forget() {
        list = nullptr;
        inSeveralLists = false;
        count = 0;
        link = nullptr;
    }
    const MathLists::NodeLinkedList* list = nullptr; // linked in this list only, when set
    bool inSeveralLists = false;                     // then every look-up walks
    int count = 0;                                   // links in `list`
    MathLists::NodeLink* link = nullptr;             // the only one, when count is 1
};

class NumberNode;

// Whether a ball lives; reads and assigns as a bool. A death (an assignment of false) is
// noted for the destroyer with the ball, which the flag learns when the ball wakes (a copy
// belongs to no ball until then).
class LifeFlag {
public:
    LifeFlag() = default;
    LifeFlag(const LifeFlag& other) : living(other.living) {}
    LifeFlag& operator=(const LifeFlag& other) {
        *this = other.living;
        return *this;
    }
    operator bool() const { return living; }
    LifeFlag& operator=(bool value);

private:
    friend class NumberNode;
    bool living = true;
    NumberNode* ball = nullptr;
};

class NumberNode : public Engine::Behaviour<NumberNode> {
public:
    using ObjectHandle = Engine::Handle<Engine::GameObject>;

    // Parts of the ball template.
    ObjectHandle dataBall;
    ObjectHandle propsBall;
    ObjectHandle iceFX, fireFX, ligFX, restFX, bombFX;
    Engine::Handle<Engine::BoxCollider> boxCollider;
    Engine::Handle<Following::PathFollower> pathFollower;
    Engine::Handle<Motors::NodeMotor> nodeMotor;
    NodeState state = NodeState::GUTTER;
    std::string lastAni = "Idle";
    Engine::Handle<Engine::Animator> animator;
    Engine::Handle<Engine::SkinnedMeshRenderer> meshRenderer;
    std::array<Engine::Handle<Engine::MeshRenderer>, 4> numMeshRenderers;
    Engine::Handle<Engine::MeshRenderer> propMeshRenderer;
    int value = 0;
    LifeFlag alive;
    bool dieBomb = true;
    bool dieLightning = false;
    static constexpr float DIAMETER = 0.5f;
    static constexpr float kTouchDistance = 0.55f;
    static constexpr float kTouchAllowance = 1e-4f;
    std::vector<std::string> BallAnimals;
    std::array<ObjectHandle, 4> num; // digit objects, slot 0 is the most significant
    // Attachments cloned at run time.
    ObjectHandle ice, iceEnd, lightningStar, fire;
    ChainPlace chainPlace;

    // The parent of the digit slots, sized to the number of digits shown (null: left alone).
    ObjectHandle digitGroup;

    // Digit slot positions in the digit group, slot 0 at the largest x. They lie just over the
    // top of the ball (its jelly body swells to 0.27 at most), so that the camera's perspective
    // barely moves them off the ball, and are spaced for four digits: the group is scaled up
    // in x and z for fewer digits, so one or two digits are drawn large.
    static constexpr float kDigitHeight = 0.28f;
    static constexpr Engine::Vector3 p30{0.1f, kDigitHeight, 0}, p31{0, kDigitHeight, 0},
        p32{-0.1f, kDigitHeight, 0};
    static constexpr Engine::Vector3 p40{0.15f, kDigitHeight, 0}, p41{0.05f, kDigitHeight, 0},
        p42{-0.05f, kDigitHeight, 0}, p43{-0.15f, kDigitHeight, 0};
    static constexpr Engine::Vector3 colliderSize{0.49f, 0.49f, 0.49f};

    void Awake() override { Init(); }
    void RemapReferences(const Engine::CloneMap& map) override;
    void OnTriggerEnter(Engine::Collider& other) override;

    void Init();
    void SetValue(int newValue) { value = newValue; }
    void NodeSetValue(int newValue);
    void SetState(NodeState newState) { state = newState; }
    void SetColorToValue();
    static bool IsPropBall(int ballNo);
    void Kill();
    bool IsTouching(const NumberNode* otherNode) const;
    // The rule of IsTouching, for two travelled distances: apart by at most a ball's spacing
    // of 0.55, with a small allowance that keeps that spacing touching after float sums along
    // the path.
    static bool DistancesTouch(float a, float b) {
        return std::fabs(a - b) <= kTouchDistance + kTouchAllowance;
    }
    float GetPathDistanceTravelled() const;

    void AddIce(float delay);
    void RemoveIce();
    void AddFire(float dealyTime);
    void HideFireFX();
    void AddLightningStar();

    void ChangeAnima(const std::string& playerState, bool Stop);
    void ResetAnima();
    void ReplayAnima() { ChangeAnima(lastAni, false); }
    void StopAnima() { ResetAnima(); }

private:
    // The trigger size of a plain ball, taken from the trigger when the ball is created; a
    // prop look enlarges the trigger to colliderSize and a plain look puts this back.
    Engine::Vector3 plainColliderSize = colliderSize;
};

} // namespace Nodes
