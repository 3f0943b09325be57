/*
 * Turns taps into aimed shots or ball swaps and keeps two waiting balls ready on the cannon.
 * Update filters a tap and casts it into the scene: a floor hit goes through AimAt to Shoot, any
 * other hit to ExchangeBalls. A waiting ball's role is its object name, so moving a ball from next
 * to preview to shot means renaming it, and previewValue and nextValue have to follow the names.
 * Shoot hands over to InitNewBall, which promotes the next ball and schedules its replacement.
 */
#include "cannon/CanonController.h"

#include <cmath>
#include <sstream>
#include <string>
#include <utility>

#include "chain/NodeManager.h"
#include "chain/NodeMotor.h"
#include "core/Constant.h"
#include "core/References.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/tween/Tween.h"
#include "engine/ui/GraphicRaycaster.h"
#include "frame/SoundManager.h"
#include "fx/FrogCannonAnimatorManger.h"

namespace Controllers {

namespace {

using Engine::Vector3;
using Nodes::NodeManager;
using Nodes::NumberNode;
using States::Game::GameState;
using States::Game::GameStateManager;

// Keys for Invoke and CancelInvoke. They differ, so that cancelling a due next ball does not name
// the delayed win test as well.
constexpr const char* kInitNextBallCall = "InitNextBall";
constexpr const char* kJudgeWinCall = "JudeWin";

// A negative index means the name is not known yet. The check makes repeated calls harmless: the
// scene builder defines the layers first and Awake asks again.
void DefineLayer(int index, std::string_view name) {
    if (Engine::Layers::NameToLayer(name) < 0) Engine::Layers::Define(index, std::string(name));
}

// A tap on the UI (a button, an open panel) is not meant for the floor: it hits a graphic of
// the "Canvas".
bool OnCanvas(Engine::Vector2 position) {
    // Without a canvas or its raycaster no tap counts as a UI tap, and taps go on to the floor.
    const Engine::GameObject* canvas = Engine::GameObject::Find(Constant::Name_Canvas);
    const auto* caster = canvas ? canvas->GetComponent<Engine::GraphicRaycaster>() : nullptr;
    return caster != nullptr && !caster->Raycast(position).empty();
}

std::string Text(Vector3 v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

} // namespace

void CanonController::DefineLayers() {
    DefineLayer(kFloorLayerIndex, kFloorLayer);
    DefineLayer(kCanonLayerIndex, kCanonLayer);
}

// A state not listed here takes taps, so a newly added state does too. Shoot has a stricter test
// of its own: in a state allowed here other than PREINSERTION, a floor tap still turns the cannon
// but fires nothing.
bool CanonController::TakesTouches(GameState state) {
    switch (state) {
    case GameState::EAT:
    case GameState::COMBINE:
    case GameState::CHECKPOINT:
    case GameState::PAUSED:
    case GameState::Prop:
    case GameState::WON:
    case GameState::GAMEOVER:
        return false;
    default:
        return true;
    }
}

void CanonController::Awake() {
    instence.Claim(this);
    DefineLayers();
    gameObject->tag = std::string(References::Tags::CANON);
    door = Engine::GameObject::Find("BG/Door");
    if (!door) Engine::Log::Error("Canot find door");
    SetNormalEmitter();
}

// Lists every object handle the class holds; a new handle field needs its line here too.
void CanonController::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(frogCanon);
    map.Remap(nodeTemplate);
    map.Remap(parentTransform);
    map.Remap(newNode);
    map.Remap(door);
}

void CanonController::Update() {
    if (NodeManager::isSetting) return;
    if (!TakesTouches(GameStateManager::GetGameState())) return;
    // Exactly one finger, and below only the frame in which it lands: holding or dragging does not
    // fire again, and a second finger down blocks the tap.
    if (Engine::Input::TouchCount() != 1) return;
    const Engine::Touch touch = Engine::Input::GetTouch(0);
    if (touch.phase != Engine::TouchPhase::Began || OnCanvas(touch.position)) return;

    const Engine::Camera* camera = Engine::Camera::Main();
    if (camera == nullptr) return;
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(camera->ScreenPointToRay(touch.position), hit, kAimDistance,
                                  Engine::Layers::GetMask({kFloorLayer, kCanonLayer})))
        return;
    if (hit.collider->gameObject->name != kFloorName) {
        ExchangeBalls();
        return;
    }
    AimAt(hit.point);
}

void CanonController::AimAt(Vector3 floorPoint) {
    mouseWorldPos = {floorPoint.x, 0, floorPoint.z};
    const Vector3 canon = transform->Position();
    // atan2 measures from the x axis towards z, while the yaw starts at the z axis and grows
    // towards x, hence 90 - theta. A point straight along +z gives theta 90 and yaw 0; one along
    // +x gives theta 0 and yaw 90.
    const float theta =
        std::atan2(mouseWorldPos.z - canon.z, mouseWorldPos.x - canon.x) * Engine::Mathf::kRad2Deg;
    transform->SetEulerAngles({0, 90 - theta, 0});
    Shoot(mouseWorldPos);
}

void CanonController::SetNormalEmitter() {
    if (frogCanon) frogCanon->SetActive(true);
}

void CanonController::SetDieEmitter() {
    if (frogCanon) frogCanon->SetActive(false);
    DestoryAllBalls();
}

void CanonController::DestoryAllBalls() {
    // A next ball still due from the last shot would otherwise appear on the hidden cannon.
    CancelInvoke(kInitNextBallCall);
    for (std::string_view name : {kPreviewBallName, kNextBallName})
        if (Engine::GameObject* ball = FindWaitingObject(name)) gameObject->world->Destroy(ball);
}

void CanonController::SetCanon(int type) {
    // `type` counts from 0, the message from 1: type 6 is reported as layout 7, and neither cannon
    // nor door moves.
    if (type < 0 || type >= kLayoutCount) {
        Engine::Log::Error("No cannon place for layout " + std::to_string(type + 1));
        return;
    }
    const auto at = static_cast<size_t>(type);
    transform->SetLocalPosition(canonPoss[at]);
    transform->SetLocalEulerAngles(canonRots[at]);
    if (door) {
        door->transform->SetPosition(doorPoss[at]);
        door->transform->SetRotation(Engine::Quaternion::Identity());
    }
}

void CanonController::GetParentTransform() {
    // When no gutter is found, the earlier parent stays in place.
    if (Engine::GameObject* gutter = Engine::GameObject::FindWithTag(References::Tags::GUTTER))
        parentTransform = gutter;
}

// A destroyed ball can still be among the children until its removal is carried out. Skipping it
// keeps a refill right after DestoryAllBalls from reusing a ball that is about to vanish.
Engine::GameObject* CanonController::FindWaitingObject(std::string_view name) const {
    for (Engine::Transform* child : transform->Children())
        if (child->gameObject->name == name && !child->gameObject->IsDestroyRequested())
            return child->gameObject;
    return nullptr;
}

NumberNode* CanonController::FindWaitingBall(std::string_view name) const {
    Engine::GameObject* ball = FindWaitingObject(name);
    return ball ? ball->GetComponent<NumberNode>() : nullptr;
}

// The clone gets its name and place here but no state or value; callers follow up with
// ShowAsWaiting.
NumberNode* CanonController::MakeWaitingBall(std::string_view name, Vector3 localPosition, float scale) {
    if (!nodeTemplate) {
        Engine::Log::Error("The cannon has no ball template");
        return nullptr;
    }
    Engine::GameObject* ball = gameObject->world->Instantiate(*nodeTemplate, transform);
    ball->name = std::string(name);
    ball->transform->SetLocalPosition(localPosition);
    ball->transform->SetLocalRotation(Engine::Quaternion::Identity());
    ball->transform->SetLocalScale(Vector3::One() * scale);
    return ball->GetComponent<NumberNode>();
}

// `value` is written only when a ball is made. A ball already waiting keeps its number, and the
// field that goes with it stays untouched.
NumberNode* CanonController::TakeOrMakeWaitingBall(std::string_view name, Vector3 localPosition, float scale,
                                                   int& value) {
    if (NumberNode* ball = FindWaitingBall(name)) return ball;
    NumberNode* ball = MakeWaitingBall(name, localPosition, scale);
    if (ball == nullptr) return nullptr;
    value = NodeManager::GetANodeNum();
    ShowAsWaiting(ball, value);
    return ball;
}

void CanonController::ShowAsWaiting(NumberNode* ball, int value) {
    ball->SetState(Nodes::NodeState::PREVIEW);
    ball->NodeSetValue(value);
    ball->gameObject->SetActive(true);
}

void CanonController::SlideTo(NumberNode* ball, Vector3 localPosition) {
    // Two quick swaps can start a second slide within kSlideTime of the first; the old one is
    // stopped so that they do not pull the ball to different places.
    Engine::Tween::Kill(ball->transform);
    Engine::Tween::LocalMove(ball->transform, localPosition, kSlideTime);
}

// A preview ball already there is reused but gets a newly drawn value, unlike in
// TakeOrMakeWaitingBall.
void CanonController::InitPreviewBall() {
    NumberNode* ball = FindWaitingBall(kPreviewBallName);
    if (ball == nullptr) ball = MakeWaitingBall(kPreviewBallName, previewTransform, kPreviewScale);
    if (ball == nullptr) return;
    previewValue = NodeManager::GetANodeNum();
    ShowAsWaiting(ball, previewValue);
}

void CanonController::InitNextBall(bool isStart) {
    NumberNode* ball = FindWaitingBall(kNextBallName);
    if (ball == nullptr)
        ball = MakeWaitingBall(kNextBallName, isStart ? nextTransform : nextStartTransform, kNextScale);
    if (ball == nullptr) return;
    nextValue = NodeManager::GetANodeNum();
    ShowAsWaiting(ball, nextValue);
    if (!isStart) SlideTo(ball, nextTransform);
}

void CanonController::ExchangeBalls() {
    // Right after a shot there is no next ball yet: one is made with a drawn value, so that the
    // ball swapped into the preview place is a proper waiting ball.
    NumberNode* preview =
        TakeOrMakeWaitingBall(kPreviewBallName, previewTransform, kPreviewScale, previewValue);
    NumberNode* next = TakeOrMakeWaitingBall(kNextBallName, nextTransform, kNextScale, nextValue);
    if (preview == nullptr || next == nullptr) return;
    SlideTo(preview, nextTransform);
    SlideTo(next, previewTransform);
    // Both balls were looked up before either is renamed; a lookup between these two lines would
    // meet two balls named "NextBall".
    preview->gameObject->name = std::string(kNextBallName);
    next->gameObject->name = std::string(kPreviewBallName);
    preview->transform->SetLocalScale(Vector3::One() * kNextScale);
    next->transform->SetLocalScale(Vector3::One() * kPreviewScale);
    // With preview 4 and next 16, the fields now read 16 and 4, matching the new names.
    std::swap(previewValue, nextValue);
}

// The old preview ball must have lost its name before this runs, as Shoot sees to; otherwise two
// children would be called "PreviewBall".
void CanonController::InitNewBall() {
    if (FrogCannonAnimatorManger* recoil = FrogCannonAnimatorManger::Instance()) recoil->Shoot();
    // Scheduled ahead of the early return below, so a new next ball is still tried for when none
    // can be promoted now.
    Invoke(kInitNextBallCall, kNextBallDelay, [this] { InitNextBall(false); });
    NumberNode* next = TakeOrMakeWaitingBall(kNextBallName, nextTransform, kNextScale, nextValue);
    if (next == nullptr) return;
    next->gameObject->name = std::string(kPreviewBallName);
    SlideTo(next, previewTransform);
    next->transform->SetLocalScale(Vector3::One() * kPreviewScale);
    // nextValue keeps the promoted ball's number until the delayed InitNextBall draws another:
    // after a next ball of 8, both fields hold 8 for kNextBallDelay seconds.
    previewValue = nextValue;
}

void CanonController::Shoot(Vector3 mousePos) {
    if (GameStateManager::GetGameState() != GameState::PREINSERTION) return;
    NumberNode* ball = FindWaitingBall(kPreviewBallName);
    if (ball == nullptr) return;
    Frame::SoundManager::Instance()->PlayOnce(Constant::sound.Sound_Fire, 1, false, nullptr, false, false);

    // A slide into the preview place still running would drag the ball along in its new parent.
    Engine::Tween::Kill(ball->transform);
    // The new name and parent take the ball out of FindWaitingBall's reach, which InitNewBall
    // below relies on. Off the cannon, it also no longer turns with later aiming.
    ball->gameObject->name = std::string(kShotBallName);
    ball->transform->SetParent(parentTransform ? parentTransform->transform : nullptr, true);
    ball->transform->SetLocalScale(Vector3::One() * kPreviewScale);
    ball->transform->SetRotation(Engine::Quaternion::Identity());
    newNode = ball;

    const Vector3 canon = transform->Position();
    Vector3 direction = mousePos - canon;
    // AimAt sets the aim point's height to 0, so a difference here means the cannon itself is off
    // height 0. It is logged, and the shot goes ahead with the tilted direction.
    if (direction.y != 0) Engine::Log::Error(Text(mousePos) + "," + Text(canon));
    direction = direction.Normalized();
    if (ball->nodeMotor) {
        ball->nodeMotor->SetDirection(direction);
        ball->nodeMotor->SetSpeed(NodeManager::flySpeed);
    }
    // WorldBoundsController looks for this state: a ball that leaves the field as a PROJECTILE is
    // destroyed, while waiting balls may cross the boundary.
    ball->SetState(Nodes::NodeState::PROJECTILE);

    InitNewBall();
    GameStateManager::SwitchToShooting();
}

void CanonController::JudeWinDelay(float time) {
    Invoke(kJudgeWinCall, time, [] { NodeManager::JudgeWin(); });
}

} // namespace Controllers
