#include "chain/NumberNode.h"

#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "chain/NodeDestroyer.h"
#include "chain/NodeManager.h"
#include "chain/NodeMotor.h"
#include "chain/PathFollower.h"
#include "core/Constant.h"
#include "core/References.h"
#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Layers.h"
#include "frame/SoundManager.h"
#include "fx/FXMananger.h"
#include "fx/NodeMaterialManger.h"

namespace Nodes {
namespace {

using Engine::GameObject;
using Engine::Vector3;
using MaterialList = std::vector<std::shared_ptr<Engine::Material>>;

// Prop values by prop kind (frozen, fire, lightning, array, bomb): single, then double.
constexpr std::array<std::array<int, 2>, 5> kPropValues = {{
    {NodeManager::forezenBallValue, NodeManager::forezenBallValue2},
    {NodeManager::fireBallValue, NodeManager::fireBallValue2},
    {NodeManager::lightingBallValue, NodeManager::lightingBallValue2},
    {NodeManager::arrayBallValue, NodeManager::arrayBallValue2},
    {NodeManager::bombBallValue, NodeManager::bombBallValue2},
}};

// The prop kind of a value, or -1 for a value that is not a prop.
int PropKindOf(int value) {
    for (size_t kind = 0; kind < kPropValues.size(); ++kind)
        for (int propValue : kPropValues[kind])
            if (propValue == value) return static_cast<int>(kind);
    return -1;
}

// How a plain value is drawn: its body material and the glyphs of its digit slots.
constexpr int kFallbackBodyMaterial = 11;
constexpr int kSuffixGlyph = 10;
constexpr int kLargestPlainValue = 65536;
constexpr int kSuffixFrom = 4096; // from here on a value shows value / 1024 and the suffix

struct PlainLook {
    int bodyMaterial;
    std::array<int, 4> glyphs; // slot 0 first
    int slots;
};

std::optional<PlainLook> PlainLookOf(int value) {
    if (value < 2 || value > kLargestPlainValue || !std::has_single_bit(static_cast<unsigned>(value)))
        return std::nullopt;
    PlainLook look{};
    const int exponent = std::countr_zero(static_cast<unsigned>(value));
    look.bodyMaterial = value < kSuffixFrom ? exponent - 1 : kFallbackBodyMaterial;
    const bool suffixed = value >= kSuffixFrom;
    std::array<int, 4> reversed{};
    int digits = 0;
    for (int shown = suffixed ? value / 1024 : value; shown > 0; shown /= 10)
        reversed[digits++] = shown % 10;
    for (int i = 0; i < digits; ++i)
        look.glyphs[i] = reversed[digits - 1 - i];
    if (suffixed) look.glyphs[digits++] = kSuffixGlyph;
    look.slots = digits;
    return look;
}

// Where the digit slots sit, by the number of slots shown.
const std::array<Vector3, 4>& SlotPositions(int slots) {
    static const std::array<std::array<Vector3, 4>, 4> layouts = {{
        {NumberNode::p31},
        {NumberNode::p41, NumberNode::p42},
        {NumberNode::p30, NumberNode::p31, NumberNode::p32},
        {NumberNode::p40, NumberNode::p41, NumberNode::p42, NumberNode::p43},
    }};
    return layouts[static_cast<size_t>(slots - 1)];
}

// How much larger than the four-digit look the digit group is drawn, by the number of slots
// shown; each look stays inside the ball.
Vector3 DigitGroupScale(int slots) {
    static constexpr std::array<float, 4> kScales = {2.0f, 1.6f, 1.25f, 1.0f};
    const float scale = kScales[static_cast<size_t>(slots - 1)];
    return {scale, 1, scale};
}

// A registry material, or null when the registry or the slot is missing.
std::shared_ptr<Engine::Material> RegistryMaterial(MaterialList NodeMaterialManger::*list, int slot) {
    const NodeMaterialManger* registry = NodeMaterialManger::Instance();
    if (registry == nullptr) return nullptr;
    const MaterialList& materials = registry->*list;
    if (slot < 0 || static_cast<size_t>(slot) >= materials.size()) return nullptr;
    return materials[static_cast<size_t>(slot)];
}

// A missing renderer or material leaves the look as it is.
void Paint(Engine::Renderer* renderer, std::shared_ptr<Engine::Material> material) {
    if (renderer != nullptr && material != nullptr) renderer->SetSharedMaterial(std::move(material));
}

void SetShown(const NumberNode::ObjectHandle& object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

void HideDigits(NumberNode& node) {
    for (const auto& digit : node.num)
        SetShown(digit, false);
}

// An attachment counts as absent from the moment its destruction is asked for.
bool IsPresent(const NumberNode::ObjectHandle& object) {
    return object && !object->IsDestroyRequested();
}

template <class T> void FillIfEmpty(Engine::Handle<T>& part, T* found) {
    if (!part) part = found;
}

// A clone of one of the effect manager's attachment templates, as a child of the ball at a
// local position; null when the effect manager or the template is missing.
GameObject* CloneAttachment(NumberNode& node, GameObject* (FXMananger::*get)() const, Vector3 localPosition) {
    const FXMananger* effects = FXMananger::Instance();
    GameObject* original = effects != nullptr ? (effects->*get)() : nullptr;
    if (original == nullptr) return nullptr;
    GameObject* clone = node.gameObject->world->Instantiate(*original, node.transform);
    clone->transform->SetLocalPosition(localPosition);
    return clone;
}

void AttachIce(NumberNode& node) {
    if (IsPresent(node.ice)) return;
    if (GameObject* clone = CloneAttachment(node, &FXMananger::GetIce, {0, -0.003f, 0})) {
        clone->transform->SetLocalScale(Vector3::One());
        node.ice = clone;
    }
}

void AttachFire(NumberNode& node) {
    if (IsPresent(node.fire)) return;
    if (GameObject* clone = CloneAttachment(node, &FXMananger::GetFire, Vector3::Zero())) {
        clone->transform->SetLocalScale(Vector3::One());
        node.fire = clone;
        node.gameObject->world->Destroy(clone, FXMananger::kFireLifetime);
    }
}

constexpr const char* kAddIceCall = "AddIce";
constexpr float kIceEndLifetime = 1.0f;

} // namespace

LifeFlag& LifeFlag::operator=(bool value) {
    living = value;
    if (!value) NodeDestroyer::NoteDeath(ball);
    return *this;
}

void NumberNode::RemapReferences(const Engine::CloneMap& map) {
    for (ObjectHandle* part : {&dataBall, &digitGroup, &propsBall, &iceFX, &fireFX, &ligFX, &restFX, &bombFX,
                               &ice, &iceEnd, &lightningStar, &fire})
        map.Remap(*part);
    for (ObjectHandle& digit : num)
        map.Remap(digit);
    map.Remap(boxCollider);
    map.Remap(pathFollower);
    map.Remap(nodeMotor);
    map.Remap(animator);
    map.Remap(meshRenderer);
    for (auto& renderer : numMeshRenderers)
        map.Remap(renderer);
    map.Remap(propMeshRenderer);
}

void NumberNode::Init() {
    alive.ball = this;
    alive = true;
    // Parts wired on the template are kept; the others are looked up.
    FillIfEmpty(pathFollower, gameObject->GetComponent<Following::PathFollower>());
    FillIfEmpty(boxCollider, gameObject->GetComponent<Engine::BoxCollider>());
    FillIfEmpty(nodeMotor, gameObject->GetComponent<Motors::NodeMotor>());
    FillIfEmpty(animator, gameObject->GetComponentInChildren<Engine::Animator>(true));
    // A wired part below the root may not be attached yet while a clone wakes.
    if (animator && animator->gameObject != nullptr)
        FillIfEmpty(meshRenderer,
                    animator->gameObject->GetComponentInChildren<Engine::SkinnedMeshRenderer>(true));
    if (propsBall) FillIfEmpty(propMeshRenderer, propsBall->GetComponent<Engine::MeshRenderer>());
    for (size_t slot = 0; slot < num.size(); ++slot)
        if (num[slot]) FillIfEmpty(numMeshRenderers[slot], num[slot]->GetComponent<Engine::MeshRenderer>());
    if (boxCollider) plainColliderSize = boxCollider->size;

    if (int layer = Engine::Layers::NameToLayer(References::LayerNames::NODE_LAYER); layer >= 0)
        gameObject->layer = layer;
    ice.Reset();
    iceEnd.Reset();
    lightningStar.Reset();
    fire.Reset();
    BallAnimals = {"Idle", "Move", "Stop"};
    HideDigits(*this);
}

void NumberNode::NodeSetValue(int newValue) {
    value = newValue;
    SetColorToValue();
}

void NumberNode::SetColorToValue() {
    const std::array<ObjectHandle*, 5> effects = {&iceFX, &fireFX, &ligFX, &restFX, &bombFX};

    if (const int kind = PropKindOf(value); kind >= 0) {
        HideDigits(*this);
        SetShown(propsBall, true);
        SetShown(dataBall, false);
        for (size_t i = 0; i < effects.size(); ++i)
            SetShown(*effects[i], static_cast<int>(i) == kind);
        if (boxCollider) boxCollider->size = colliderSize;
        Paint(propMeshRenderer.Get(), RegistryMaterial(&NodeMaterialManger::propMaterials, kind));
        return;
    }

    const std::optional<PlainLook> look = PlainLookOf(value);
    if (!look) {
        HideDigits(*this);
        Paint(meshRenderer.Get(), RegistryMaterial(&NodeMaterialManger::materials, kFallbackBodyMaterial));
        return;
    }

    SetShown(dataBall, true);
    SetShown(propsBall, false);
    // A ball that showed a prop before (the array prop hands values around) drops its effect
    // and its larger trigger, so it no longer looks or touches like a prop.
    for (ObjectHandle* effect : effects)
        SetShown(*effect, false);
    if (boxCollider) boxCollider->size = plainColliderSize;
    if (digitGroup) digitGroup->transform->SetLocalScale(DigitGroupScale(look->slots));
    const std::array<Vector3, 4>& positions = SlotPositions(look->slots);
    for (size_t slot = 0; slot < num.size(); ++slot) {
        const bool used = static_cast<int>(slot) < look->slots;
        SetShown(num[slot], used);
        if (!used) continue;
        if (num[slot]) num[slot]->transform->SetLocalPosition(positions[slot]);
        Paint(numMeshRenderers[slot].Get(),
              RegistryMaterial(&NodeMaterialManger::numMaterials, look->glyphs[slot]));
    }
    Paint(meshRenderer.Get(), RegistryMaterial(&NodeMaterialManger::materials, look->bodyMaterial));
}

bool NumberNode::IsPropBall(int ballNo) {
    return PropKindOf(ballNo) >= 0;
}

void NumberNode::Kill() {
    alive = false;
    if (dieBomb)
        Frame::SoundManager::Instance()->PlayOnce(Constant::sound.Sound_Combine, 1, false, nullptr, false,
                                                  false);
}

bool NumberNode::IsTouching(const NumberNode* otherNode) const {
    return otherNode != nullptr &&
           DistancesTouch(GetPathDistanceTravelled(), otherNode->GetPathDistanceTravelled());
}

float NumberNode::GetPathDistanceTravelled() const {
    return pathFollower ? pathFollower->distanceTravelled : 0;
}

void NumberNode::AddIce(float delay) {
    Invoke(kAddIceCall, delay, [this] { AttachIce(*this); });
}

void NumberNode::RemoveIce() {
    // A thawed ball must not freeze afterwards from an ice still on its way.
    CancelInvoke(kAddIceCall);
    if (!IsPresent(iceEnd)) {
        if (GameObject* clone = CloneAttachment(*this, &FXMananger::GetIceEnd, Vector3::Zero())) {
            iceEnd = clone;
            gameObject->world->Destroy(clone, kIceEndLifetime);
        }
    }
    if (IsPresent(ice)) gameObject->world->Destroy(ice.Get());
    ice.Reset();
}

void NumberNode::AddFire(float dealyTime) {
    StartCoroutine(Engine::Sequence().WaitSeconds(dealyTime).Do([this] { AttachFire(*this); }).Build());
}

void NumberNode::HideFireFX() {
    SetShown(fireFX, false);
}

void NumberNode::AddLightningStar() {
    if (IsPresent(lightningStar)) return;
    if (GameObject* clone = CloneAttachment(*this, &FXMananger::GetLightningStar, Vector3::Zero()))
        lightningStar = clone;
}

void NumberNode::ChangeAnima(const std::string& playerState, bool Stop) {
    if (playerState != "Stop") lastAni = playerState;
    if (IsPropBall(value)) return;
    ResetAnima();
    if (!Stop && animator) animator->SetBool(playerState, true);
}

void NumberNode::ResetAnima() {
    if (IsPropBall(value) || !animator) return;
    for (const std::string& name : BallAnimals)
        animator->SetBool(name, false);
}

void NumberNode::OnTriggerEnter(Engine::Collider& other) {
    NumberNode* shot = other.gameObject->GetComponent<NumberNode>();
    if (shot == nullptr || shot == this) return;
    if (state == NodeState::PREVIEW || shot->state == NodeState::PREVIEW) return;
    if (NodeManager::Contains(shot)) return;
    // Only a ball of the chain takes a shot: a ball that has just left it has no place to
    // insert next to.
    MathLists::NodeLink* place = NodeManager::GetNodes().Find(this);
    if (place == nullptr) return;

    if (shot->nodeMotor) shot->nodeMotor->SetEnabled(false);
    if (!IsPropBall(value)) {
        NodeManager::InsertAtPlaceOf(place, shot);
        return;
    }
    if (shot->boxCollider) shot->boxCollider->SetEnabled(false);
    if (boxCollider) boxCollider->SetEnabled(false);
    NodeManager::DestroyShotBall(shot->gameObject);
    NodeManager::SetPropNode(this, shot->value);
}

} // namespace Nodes
