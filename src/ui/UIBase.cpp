#include "ui/UIBase.h"

#include <string>
#include <utility>

#include "core/Constant.h"
#include "engine/core/World.h"
#include "engine/scene/GameObject.h"
#include "frame/GameSystem.h"
#include "frame/Utils.h"

namespace {

// The counter a message type announces; false for every other type.
bool CounterOf(std::string_view type, Frame::DataType& kind) {
    struct Entry {
        std::string_view type;
        Frame::DataType kind;
    };
    static constexpr Entry kCounters[] = {
        {Constant::Message_UpdateUIGold, Frame::DataType::Gold},
        {Constant::Message_UpdateUILevel, Frame::DataType::Level},
        {Constant::Message_UpdateUIDiamond, Frame::DataType::Diamond},
        {Constant::Message_UpdateProcess, Frame::DataType::Process},
    };
    for (const Entry& entry : kCounters)
        if (entry.type == type) {
            kind = entry.kind;
            return true;
        }
    return false;
}

// Calls the listeners once and forgets them.
void FireOnce(Engine::UIEvent<>& event) {
    event.Invoke();
    event.RemoveAllListeners();
}

} // namespace

void UIBase::Start() {
    Frame::MessageCenter::Instance()->add_handle(this);
}

void UIBase::OnDestroy() {
    // Asking for the instance would build a new center; only a live one needs telling.
    if (auto* center = gameObject->world->FindObjectOfType<Frame::MessageCenter>(true))
        center->remove_handle(this);
}

void UIBase::OnEnter() {
    gameObject->SetActive(true);
    transform->SetAsLastSibling();
    if (!canvasGroup) {
        canvasGroup = gameObject->GetComponent<Engine::CanvasGroup>();
        if (!canvasGroup) canvasGroup = gameObject->AddComponent<Engine::CanvasGroup>();
    }
    // A panel entered again while it was paused under another one is the top now.
    canvasGroup->blocksRaycasts = true;
    if (animator) {
        PlayAndWait(Constant::animator.Animator_UIEnter, [this] { FireOnce(enterHander); });
    } else {
        FireOnce(enterHander);
    }
}

void UIBase::OnExit() {
    if (animator) {
        // The exit animation hides the panel; it stays active.
        PlayAndWait(Constant::animator.Animator_UIExit, [this] { FireOnce(exitHander); });
    } else {
        gameObject->SetActive(false);
        FireOnce(exitHander);
    }
}

void UIBase::OnPause() {
    if (canvasGroup) canvasGroup->blocksRaycasts = false;
}

void UIBase::OnResume() {
    if (canvasGroup) canvasGroup->blocksRaycasts = true;
}

void UIBase::UpdateInfo(Frame::DataType InfoType, const std::vector<int32_t>& args) {
    if (!Frame::HasFlag(dataType, InfoType) || args.empty()) return;
    Engine::Handle<Engine::Text>* label = nullptr;
    switch (InfoType) {
    case Frame::DataType::Gold:
        label = &GoldText;
        break;
    case Frame::DataType::Level:
        label = &LevelText;
        break;
    case Frame::DataType::Diamond:
        label = &DiamondText;
        break;
    default:
        return;
    }
    if (*label) (*label)->text = std::to_string(args[0]);
}

void UIBase::message(const Frame::MessagePtr& message) {
    Frame::DataType kind{};
    if (!CounterOf(message->m_type, kind) || message->m_ints.empty()) return;
    UpdateInfo(kind, {message->m_ints[0]});
}

void UIBase::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(animator);
    map.Remap(canvasGroup);
    map.Remap(GoldText);
    map.Remap(LevelText);
    map.Remap(DiamondText);
}

void UIBase::PlayAndWait(std::string_view state, std::function<void()> done) {
    animator->Play(state);
    const float length = Frame::GameSystem::Instance()->GetAnimatorLength(animator.Get(), state);
    // The wait may outlive the panel: the callback runs only while the panel is there.
    Engine::Handle<UIBase> self(this);
    Engine::World& world = *gameObject->world;
    world.scheduler.RunTask(
        std::string(Constant::tweenID.TweenID_Game), Frame::Utils::Delay(length),
        [self, done = std::move(done)](bool) {
            if (self) done();
        },
        world.time);
}
