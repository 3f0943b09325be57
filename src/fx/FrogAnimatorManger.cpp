/*
 * Shows the frog in an end-of-level pose by switching its parts on, moving this object and setting
 * one animator flag. Awake finds the parts and the eye material, Init puts them back to hidden and
 * at rest, and PlayWin or PlayDie then picks the pose. The eyes are worked through the material's
 * opacity, at once when hiding and by a delayed call when dying. A missing part, animator or
 * material is skipped.
 */
#include "fx/FrogAnimatorManger.h"

#include <string>

#include "engine/render/MeshRenderer.h"

namespace {

// PlayDie schedules and Init cancels under this one name, so both must keep using it.
constexpr const char* kEyesShowCall = "EyesShow";

Engine::GameObject* Child(const Engine::Transform& parent, std::string_view name) {
    Engine::Transform* child = parent.Find(name);
    return child ? child->gameObject : nullptr;
}

void SetActive(const Engine::Handle<Engine::GameObject>& part, bool active) {
    if (part) part->SetActive(active);
}

// Back to the state machine's first state. A hidden part does not animate, so without this
// it would still stand in the last level's pose, and a pose asked for again would not replay.
void Rewind(Engine::Animator* animator) {
    if (animator && animator->Controller() && !animator->Controller()->States().empty())
        animator->Play(animator->Controller()->States().front().name);
}

} // namespace

void FrogAnimatorManger::Awake() {
    instance.Claim(this);
    if (!frog) frog = Child(*transform, kFrogName);
    if (!tongue) tongue = Child(*transform, kTongueName);
    // Needs frog from the steps above, whether it was set in the scene or found by name.
    if (!animatorFrog && frog) animatorFrog = frog->GetComponent<Engine::Animator>();
    if (!animatorTougue && tongue) animatorTougue = tongue->GetComponent<Engine::Animator>();

    material.reset();
    auto* body = frog ? frog->GetComponentInChildren<Engine::SkinnedMeshRenderer>(true) : nullptr;
    // Slot 4 exists only from five materials up; with fewer, material stays null and the eye calls
    // do nothing.
    if (body && body->SharedMaterials().size() > kEyesSlot) material = body->GetMaterials()[kEyesSlot];
}

void FrogAnimatorManger::OnDestroy() {
    animatorFrog.Reset();
    animatorTougue.Reset();
}

void FrogAnimatorManger::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(animatorFrog);
    map.Remap(animatorTougue);
    map.Remap(frog);
    map.Remap(tongue);
}

void FrogAnimatorManger::Init() {
    ++initCalls;
    // A level restarted before the dying eyes showed keeps them hidden.
    CancelInvoke(kEyesShowCall);
    // The flags are cleared before the rewind, since one still set could lead the state machine
    // straight out of its first state again.
    ResetFrogAnima();
    ResetTongueAnima();
    Rewind(animatorFrog.Get());
    Rewind(animatorTougue.Get());
    EyesHide();
    SetActive(frog, false);
    SetActive(tongue, false);
}

void FrogAnimatorManger::PlayWin() {
    ++winPlays;
    SetActive(frog, true);
    SetActive(tongue, false);
    EyesHide();
    transform->SetLocalPosition(winFrogPos);
    ChangeFrogAni(kWin);
}

void FrogAnimatorManger::PlayDie() {
    ++diePlays;
    SetActive(frog, true);
    SetActive(tongue, true); // in its first state: no tongue parameter is set
    transform->SetLocalPosition(loseFrogPos);
    ChangeFrogAni(kDie);
    Invoke(kEyesShowCall, kEyesShowDelay, [this] { EyesShow(); });
}

void FrogAnimatorManger::ResetFrogAnima() {
    if (!animatorFrog) return;
    for (std::string_view ani : {kIdle, kWin, kDie})
        animatorFrog->SetBool(ani, false);
}

void FrogAnimatorManger::ResetTongueAnima() {
    if (!animatorTougue) return;
    for (std::string_view ani : {kIdle, kDie})
        animatorTougue->SetBool(ani, false);
}

void FrogAnimatorManger::ChangeFrogAni(std::string_view ani) {
    // Clearing first leaves one pose flag at most: after Win, asking for Die leaves only Die set.
    ResetFrogAnima();
    if (animatorFrog) animatorFrog->SetBool(ani, true);
}

void FrogAnimatorManger::ChangeTongueAni(std::string_view ani) {
    ResetTongueAnima();
    if (animatorTougue) animatorTougue->SetBool(ani, true);
}

void FrogAnimatorManger::EyesShow() {
    if (material) material->SetFloat(kOpacity, 1);
}

void FrogAnimatorManger::EyesHide() {
    if (material) material->SetFloat(kOpacity, 0);
}
