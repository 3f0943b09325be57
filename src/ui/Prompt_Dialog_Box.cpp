/*
 * Turns queued prompt messages into pooled tiles and ages them until they go back to the pool. The
 * message handler only stores requests; a repeating timer takes one at a time, builds its tile and
 * restacks the others. Update then counts down each tile's life, starts its departure once and
 * returns the object at the end. The tile list is shared by the timer and Update, and its order
 * decides the stacking height, so new tiles must go to the back.
 */
#include "ui/Prompt_Dialog_Box.h"

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Constant.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "frame/ObjectPool.h"

namespace {

constexpr float kTileRate = 0.2f;
constexpr float kFadeIn = 0.1f;
constexpr float kLeaveAt = 0.8f; // seconds of life left when a tile starts to leave
constexpr float kRise = 2.0f;
constexpr float kGap = 10.0f; // canvas units between the icon and each text

// What a "ShowPromptDialogBox" request asks for.
struct Request {
    std::string text1;
    std::string text2;
    std::shared_ptr<Engine::Texture> icon;
    Engine::Vector3 position;
    float scale = 1;
    float endPos = 0;
};

// Strings hold the first and the optional second text, floats the scale and end height, and
// objects the icon and the position. The position sits in the second slot, so a request without an
// icon still has to fill the first one; anything there that is not a texture pointer leaves the
// icon null and gives a text-only tile.
std::optional<Request> Read(const Frame::s_message& m) {
    const auto* position = m.m_object.size() >= 2 ? std::any_cast<Engine::Vector3>(&m.m_object[1]) : nullptr;
    if (m.m_string.empty() || m.m_floats.size() < 2 || position == nullptr) return std::nullopt;
    Request request;
    request.text1 = m.m_string[0];
    request.position = *position;
    request.scale = m.m_floats[0];
    request.endPos = m.m_floats[1];
    if (m.m_string.size() >= 2) request.text2 = m.m_string[1];
    if (const auto* icon = std::any_cast<std::shared_ptr<Engine::Texture>>(&m.m_object[0]))
        request.icon = *icon;
    return request;
}

// The first object of that name below `root`, depth first.
Engine::GameObject* FindBelow(const Engine::Transform* root, std::string_view name) {
    for (Engine::Transform* child : root->Children()) {
        if (child->gameObject->name == name) return child->gameObject;
        // A child's whole subtree is searched before its next sibling, and the root itself is not
        // tested.
        if (Engine::GameObject* found = FindBelow(child, name)) return found;
    }
    return nullptr;
}

Engine::Text* TextOf(const Engine::Handle<Engine::GameObject>& label) {
    return label ? label->GetComponent<Engine::Text>() : nullptr;
}

float RectWidth(const Engine::Handle<Engine::GameObject>& node) {
    auto* rect = node ? node->GetComponent<Engine::RectTransform>() : nullptr;
    // A missing node or rect counts as width 0, so the layout sums still work.
    return rect ? rect->GetRect().width : 0;
}

void PlaceX(const Engine::Handle<Engine::GameObject>& node, float x) {
    // Sets y and z to 0 as well, which keeps the parts of a tile on one line.
    if (node) node->transform->SetLocalPosition({x, 0, 0});
}

void Show(const Engine::Handle<Engine::GameObject>& node, bool shown) {
    if (node) node->SetActive(shown);
}

} // namespace

void Prompt_Dialog_Box::Start() {
    Frame::MessageCenter::Instance()->add_handle(this);
    // Setting the parent is what lets add_tile start consuming the queue.
    m_Parent = transform;
}

void Prompt_Dialog_Box::OnDestroy() {
    // Asking for the instance would build a new center; only a live one needs telling.
    if (auto* center = gameObject->world->FindObjectOfType<Frame::MessageCenter>(true))
        center->remove_handle(this);
}

void Prompt_Dialog_Box::OnEnable() {
    Disable = true;
    add_tile();
    InvokeRepeating("add_tile", kTileRate, kTileRate, [this] { add_tile(); });
}

void Prompt_Dialog_Box::OnDisable() {
    Disable = false;
    // Only the timer stops; waiting requests stay queued and are taken up again after the next
    // enable.
    CancelInvoke("add_tile");
}

void Prompt_Dialog_Box::message(const Frame::MessagePtr& message) {
    if (message->m_type == Constant::Message_Prompt) m_messages.push_back(message);
}

void Prompt_Dialog_Box::add_tile() {
    // Requests wait until the box has started and knows its node.
    if (m_messages.empty() || m_Parent == nullptr) return;
    // The pointer is copied out because the erase invalidates a reference to the front. Removing
    // the request before it is checked means a malformed one is dropped and cannot block those
    // behind it.
    const Frame::MessagePtr first = m_messages.front();
    m_messages.erase(m_messages.begin());
    const std::optional<Request> request = Read(*first);
    if (!request) {
        Engine::Log::Error(
            "ShowPromptDialogBox: a request needs a text, a position, a scale and an end position");
        return;
    }
    Engine::GameObject* obj =
        Frame::ObjectPool::Instance()->Create(std::string(Constant::Prefab_Prompt), m_Parent->gameObject);
    if (obj == nullptr) return; // the pool has logged the missing template

    s_prompt_dialog_box_tile tile;
    tile.EndPos = request->endPos;
    tile.obj = obj;
    obj->transform->SetLocalPosition(request->position);
    obj->transform->SetLocalScale({request->scale, request->scale, request->scale});
    tile.label1 = FindBelow(obj->transform, "label1");
    tile.icon = FindBelow(obj->transform, "Icon");
    tile.label2 = FindBelow(obj->transform, "label2");
    obj->SetActive(true);
    tile.canvasGroup = obj->GetComponent<Engine::CanvasGroup>();
    if (Engine::CanvasGroup* group = tile.canvasGroup.Get()) {
        group->alpha = 0;
        // The tween is tied to the object so that killing the object's tweens, on leaving or
        // handing back, also ends this fade-in.
        Engine::Tween::To([group] { return group->alpha; }, [group](float alpha) { group->alpha = alpha; },
                          1.0f, kFadeIn)
            .SetTarget(obj);
    }

    // Widths in canvas units, as the labels are set now.
    auto measure = [this](Engine::Text* label, const std::string& text) {
        if (label == nullptr) return 0.0f;
        // The text has to be set and the canvases updated before the width is read, or the result
        // would belong to the label's previous text.
        label->text = text;
        Engine::Canvas::ForceUpdateCanvases();
        TG = label;
        return label->PreferredWidth();
    };
    const float w1 = measure(TextOf(tile.label1), request->text1);
    if (request->icon) {
        if (auto* picture = tile.icon ? tile.icon->GetComponent<Engine::Image>() : nullptr)
            picture->sprite = request->icon;
        // A reused tile arrives with both parts hidden by HandBack, so they are switched on again
        // here.
        Show(tile.label2, true);
        Show(tile.icon, true);
        const float wi = RectWidth(tile.icon);
        const float w2 = measure(TextOf(tile.label2), request->text2);
        // The icon sits at 0 with the texts on either side. For widths 100, 40 and 60 the first
        // text is centred at -(50 + 20 + 10) = -80 and the second at 30 + 10 + 20 = 60, leaving 10
        // units free on each side of the icon.
        PlaceX(tile.label1, -(w1 * 0.5f + wi * 0.5f + kGap));
        PlaceX(tile.icon, 0);
        PlaceX(tile.label2, w2 * 0.5f + kGap + wi * 0.5f);
    } else {
        Show(tile.label2, false);
        Show(tile.icon, false);
        PlaceX(tile.label1, 0);
    }

    // The tile must be in the list before restacking, so that it gets a height itself and raises
    // the count for the older ones.
    m_tiles.push_back(tile);
    update_ui();
}

void Prompt_Dialog_Box::update_ui() {
    const size_t count = m_tiles.size();
    for (size_t i = 0; i < count; ++i) {
        const s_prompt_dialog_box_tile& tile = m_tiles[i];
        if (tile.tdestory || !tile.obj) continue;
        // The newest tile gets one fifth of its end height and each older one a fifth more: with
        // three tiles and an end height of 100 the targets are 60, 40 and 20, oldest first.
        // Leaving tiles are skipped but still counted until they are erased.
        const float height = tile.EndPos * static_cast<float>(count - i) * 0.2f;
        Engine::Tween::LocalMoveY(tile.obj->transform, height, kRise).SetEase(Engine::Ease::Linear);
    }
}

void Prompt_Dialog_Box::Update() {
    const float elapsed = Engine::Time::UnscaledDeltaTime();
    for (size_t i = 0; i < m_tiles.size();) {
        s_prompt_dialog_box_tile& tile = m_tiles[i];
        if (!tile.obj) { // destroyed with its scene
            // The index stays put after an erase because the next tile has moved into this slot.
            m_tiles.erase(m_tiles.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (tile.time > 0) tile.time -= elapsed;
        if (tile.time < kLeaveAt) {
            // Alpha follows the time left, so 0.4 s remaining gives 0.4 / 0.8 = 0.5; at or below
            // zero it is held at 0.
            if (tile.canvasGroup) tile.canvasGroup->alpha = tile.time > 0 ? tile.time / kLeaveAt : 0;
            if (!tile.tdestory) {
                // The flag makes the departure start only once and keeps update_ui from sending
                // the tile back to a stack position.
                tile.tdestory = true;
                Engine::Tween::Kill(tile.obj.Get());
                Engine::Tween::LocalMoveY(tile.obj->transform, tile.EndPos, kLeaveAt)
                    .SetEase(Engine::Ease::Linear);
            }
        }
        if (tile.time <= 0) {
            // Runs before the erase, which would invalidate the tile reference. A long frame can
            // bring a tile here in the same pass that started its departure.
            HandBack(tile);
            m_tiles.erase(m_tiles.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

void Prompt_Dialog_Box::HandBack(s_prompt_dialog_box_tile& tile) {
    // Tweens end first, so that a fade still running cannot overwrite the alpha restored below.
    Engine::Tween::Kill(tile.obj.Get());
    // Toasts come from the same pool: they show one opaque, centred text.
    if (tile.canvasGroup) tile.canvasGroup->alpha = 1;
    PlaceX(tile.label1, 0);
    Show(tile.icon, false);
    Show(tile.label2, false);
    Frame::ObjectPool::Instance()->Recycle(tile.obj);
}
