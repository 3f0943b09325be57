/*
 * Implements the framework's static helpers. The text helpers take the language and the pairs from
 * GameData on every call, so a language change shows at the next call without any reset. GetText
 * is built on the small lookup functions below, and its overload with arguments passes the
 * translated pieces on to Format. The helpers for child objects and layers accept a null transform
 * and then do nothing.
 */
#include "frame/Utils.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/GameData.h"

namespace Frame {
namespace {

bool EnglishShown() {
    // Every language other than En counts as Chinese for the lookups.
    return GameData::Instance()->JsonData.PlayerData.language == Language::En;
}

// The other form of a text in the shown language, or null when no pair has it.
const std::string* Translated(const std::string& text, bool english) {
    // Goes through the pairs in table order and takes the first exact match, so of two pairs with
    // the same source text the later one is not reached. The result points into GameData's table
    // and must be used before that table changes.
    for (const Translation& pair : GameData::Instance()->translation.array) {
        if (english && pair.CN == text) return &pair.EN;
        if (!english && pair.EN == text) return &pair.CN;
    }
    return nullptr;
}

std::string TranslatedOrSame(const std::string& text, bool english) {
    const std::string* found = Translated(text, english);
    return found ? *found : text;
}

void SetFont(Engine::Text& label) {
    if (std::shared_ptr<const Font> font = Utils::GetFont()) label.font = font->name;
}

// Reads the argument index of a placeholder starting at src[at] == '{'; sets `end` past '}'.
bool ReadPlaceholder(std::string_view src, size_t at, size_t& index, size_t& end) {
    // For "{12}" at 0, `digit` moves from 1 to 3, `index` becomes 12 and `end` 4. Forms such as
    // "{}", "{x}" or an unclosed "{0" give false; `end` is then left alone, but `index` may have
    // changed.
    size_t digit = at + 1;
    index = 0;
    // The cast matters: isdigit is undefined for negative values, which the bytes of Chinese text
    // can be where char is signed.
    while (digit < src.size() && std::isdigit(static_cast<unsigned char>(src[digit])))
        index = index * 10 + static_cast<size_t>(src[digit++] - '0');
    if (digit == at + 1 || digit >= src.size() || src[digit] != '}') return false;
    end = digit + 1;
    return true;
}

} // namespace

std::string Utils::GetText(const std::string& text, Engine::Text* uiText, int CNFont, int ENFont) {
    const bool english = EnglishShown();
    // The result is a copy made before the label is touched, because `text` may be the label's own
    // string.
    std::string result = TranslatedOrSame(text, english);
    if (uiText != nullptr) {
        uiText->fontSize = english ? ENFont : CNFont;
        SetFont(*uiText);
        uiText->text = result;
    }
    return result;
}

std::string Utils::GetText(const std::string& text, Engine::Text*, std::vector<std::string>& args) {
    const bool english = EnglishShown();
    for (std::string& arg : args)
        arg = TranslatedOrSame(arg, english);
    // The format text is looked up with its placeholders still in it, so its pair has to contain
    // them too. The arguments go in afterwards and may be translated independently of it.
    return Format(TranslatedOrSame(text, english), args);
}

std::shared_ptr<const Font> Utils::GetFont() {
    // The name test is case-sensitive, and names containing ".meta" are passed over even when they
    // contain "IMPACT".
    for (const std::shared_ptr<Font>& font : Engine::Resources::Current().LoadAll<Font>("Fonts"))
        if (font->name.find(".meta") == std::string::npos && font->name.find("IMPACT") != std::string::npos)
            return font;
    return nullptr;
}

std::string Utils::Format(std::string_view src, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(src.size());
    for (size_t at = 0; at < src.size();) {
        const char c = src[at];
        // Doubled braces are tested before placeholders, so "{{0}}" gives the plain text "{0}" and
        // not an argument.
        if ((c == '{' || c == '}') && at + 1 < src.size() && src[at + 1] == c) {
            out += c;
            at += 2;
            continue;
        }
        size_t index = 0, end = 0;
        if (c == '{' && ReadPlaceholder(src, at, index, end)) {
            // An argument is appended as it is and not scanned again, so braces inside it stay.
            // With the single argument "x", "{0}-{5}" gives "x-{5}" and one logged error.
            if (index < args.size()) {
                out += args[index];
            } else {
                Engine::Log::Error("Format: no argument " + std::to_string(index) + " for \"" +
                                   std::string(src) + "\"");
                out.append(src.substr(at, end - at));
            }
            at = end;
            continue;
        }
        // Plain characters land here, and so does a single brace that starts no placeholder.
        out += c;
        ++at;
    }
    return out;
}

std::string Utils::Concat(std::string_view s1, std::string_view s2) {
    std::string out(s1);
    out += s2;
    return out;
}

std::string Utils::Concat(std::string_view s1, std::string_view s2, std::string_view s3) {
    std::string out = Concat(s1, s2);
    out += s3;
    return out;
}

std::string& Utils::GetShareStringBuilder() {
    static std::string shareStringBuilder;
    shareStringBuilder.clear();
    return shareStringBuilder;
}

void Utils::PrintIntArray(std::span<const int> arr) {
    std::string line = "Int32[]:";
    for (size_t i = 0; i < arr.size(); ++i)
        line += (i ? "," : "") + std::to_string(arr[i]);
    Engine::Log::Info(line);
}

void Utils::PrintBoolArray(const std::vector<bool>& arr) {
    std::string line = "Boolean[]:";
    for (size_t i = 0; i < arr.size(); ++i)
        line += std::string(i ? "," : "") + (arr[i] ? "True" : "False");
    Engine::Log::Info(line);
}

void Utils::DestoryChildren(Engine::Transform* _trans) {
    if (_trans == nullptr) return;
    for (Engine::Transform* child : _trans->Children())
        child->gameObject->world->Destroy(child->gameObject);
}

void Utils::HideChildren(Engine::Transform* _trans) {
    if (_trans == nullptr) return;
    // Deactivating runs game code that may change the children; walk a copy.
    const std::vector<Engine::Transform*> children = _trans->Children();
    for (Engine::Transform* child : children)
        child->gameObject->SetActive(false);
}

void Utils::ShowChildren(Engine::Transform* _trans) {
    if (_trans == nullptr) return;
    // Walks a copy for the same reason as HideChildren.
    const std::vector<Engine::Transform*> children = _trans->Children();
    for (Engine::Transform* child : children)
        child->gameObject->SetActive(true);
}

namespace {
void SetLayerOfActive(Engine::Transform& at, int layer) {
    // Tests the state in the whole hierarchy, so nothing changes when the starting object, or a
    // parent above it, is inactive.
    if (!at.gameObject->ActiveInHierarchy()) return;
    at.gameObject->layer = layer;
    for (Engine::Transform* child : at.Children())
        SetLayerOfActive(*child, layer);
}
} // namespace

void Utils::ChangeLayer(Engine::Transform* _trans, std::string_view _layerName) {
    if (_trans == nullptr) return;
    const int layer = Engine::Layers::NameToLayer(_layerName);
    if (layer < 0) {
        Engine::Log::Error("ChangeLayer: no layer named \"" + std::string(_layerName) + "\"");
        return;
    }
    SetLayerOfActive(*_trans, layer);
}

Engine::Vector2 Utils::WorldToUIPosition(const Engine::RectTransform& _canvasRect,
                                         const Engine::Camera& _camera, Engine::Vector3 _worldPosition) {
    Engine::Vector3 viewport = _camera.WorldToViewportPoint(_worldPosition);
    // A negative z marks a point behind the camera.
    if (viewport.z < 0) {
        viewport.x = -viewport.x;
        viewport.y = -viewport.y;
    }
    const Engine::Rect canvas = _canvasRect.GetRect();
    // Only the canvas's size is used, not the rect's own offset, so the result counts from the
    // viewport's origin. On a canvas of 1920 by 1080, a viewport point (0.5, 0.25) gives (960,
    // 270), or (-960, -270) when it lies behind the camera.
    return {viewport.x * canvas.width, viewport.y * canvas.height};
}

Engine::RoutineFunction Utils::Delay(float seconds) {
    return Engine::Sequence().WaitSeconds(seconds).Build();
}

} // namespace Frame
