/*
 * Stateless helpers for the most part, which read the engine's camera, clock, input and random
 * stream afresh at each call and hand the result back or on to the pool, the message centre or the
 * save record. State on the shared instance is limited to the last animator switch, the last
 * converted position and the bundle table, and it goes when the instance is dropped. Template
 * loading asks the bundle table first and the resources folder second. The daily functions compare
 * a date text in the record with the clock and write the record back when the day has moved on.
 */
#include "frame/GameSystem.h"

#include "core/Constant.h"
#include "core/GameManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/resources/AssetBundle.h"
#include "engine/scene/RectTransform.h"
#include "engine/system/Clock.h"
#include "engine/system/SystemInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"
#include "frame/GameData.h"
#include "frame/MessageCenter.h"
#include "frame/ObjectPool.h"
#include "frame/TimeText.h"
#include "frame/Utils.h"
#include "ui/Prompt.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unordered_set>

namespace Frame {

// Holding the instance in a resettable static means the first call after a reset builds a new one,
// with an empty bundle table and no remembered animator; registrations have to be made again.
GameSystem* GameSystem::Instance() {
    static Engine::ResettableStatic<std::unique_ptr<GameSystem>> instance;
    if (!*instance) *instance = std::make_unique<GameSystem>();
    return instance->get();
}

// ---- Screen and camera ---------------------------------------------------------------------

void GameSystem::CameraView() {
    Engine::Camera* camera = Engine::Camera::Main();
    if (camera == nullptr) {
        Engine::Log::Error("CameraView: no main camera to fit to the screen");
        return;
    }
    // The cast comes before the division, as whole numbers would give 0 on a portrait screen. A
    // 1080 by 2400 screen has aspect 0.45, so the factor is 0.5625 / 0.45 = 1.25 and a field of
    // view of 60 becomes 75.
    const float aspect =
        static_cast<float>(Engine::Screen::Width()) / static_cast<float>(Engine::Screen::Height());
    // Works on the value the camera has now, so calling it again on the same camera scales the
    // angle again.
    camera->fieldOfView *= 0.5625f / aspect;
}

float GameSystem::CMCameraView() {
    const Engine::Camera* camera = Engine::Camera::Main();
    return camera ? camera->fieldOfView : 0.0f;
}

// ---- Prompts --------------------------------------------------------------------------------

void GameSystem::ShowPromptDialogBox(const std::string& _content) {
    GameManager* boot = GameManager::Instance();
    if (boot == nullptr || !boot->promptParent) {
        Engine::Log::Error("ShowPromptDialogBox: no prompt parent for \"" + _content + "\"");
        return;
    }
    // The toast comes from the pool and may have been shown before, so its text and animation are
    // started anew through DoAnim at each use.
    Engine::GameObject* toast =
        ObjectPool::Instance()->Create(std::string(Constant::Prefab_Prompt), boot->promptParent.Get());
    if (toast == nullptr) return;
    if (Prompt* prompt = toast->GetComponent<Prompt>())
        prompt->DoAnim(_content);
    else
        Engine::Log::Error("ShowPromptDialogBox: the prompt template has no Prompt");
}

void GameSystem::ShowPromptDialogBox(const std::string& des, std::shared_ptr<Engine::Texture> icon,
                                     const std::string& des1, Engine::Vector3 Pos, float endPos,
                                     float scale) {
    // Sender and receiver agree on positions, not names: m_floats holds scale before endPos, the
    // reverse of the parameter order. Without a message centre the request is dropped silently.
    MessagePtr request = s_message::Make(std::string(Constant::Message_Prompt));
    request->m_string = {des, des1};
    request->m_object = {std::move(icon), Pos};
    request->m_floats = {scale, endPos};
    if (MessageCenter* center = MessageCenter::Instance()) center->add_message(std::move(request));
}

void GameSystem::ShowPromptDialogBox(const std::string& des, Engine::Vector3 pos, float endPos, float scale) {
    // The null pointer becomes an empty texture pointer, which still fills the first place of
    // m_object so that the position stays second.
    ShowPromptDialogBox(des, nullptr, "", pos, endPos, scale);
}

// ---- Clock ----------------------------------------------------------------------------------

int GameSystem::GetYear() {
    // Every one of these single-part getters takes its own clock reading. Two of them combined can
    // straddle midnight or a minute's end; use GetDateTimeText where the parts must belong
    // together.
    return Engine::Clock::Now().year;
}
int GameSystem::GetMonth() {
    return Engine::Clock::Now().month;
}
int GameSystem::GetDay() {
    return Engine::Clock::Now().day;
}
int GameSystem::GetHour() {
    return Engine::Clock::Now().hour;
}
int GameSystem::GetMinute() {
    return Engine::Clock::Now().minute;
}
int GameSystem::GetSecond() {
    return Engine::Clock::Now().second;
}

std::string GameSystem::GetDateTimeText() {
    // One reading, so a second that ticks over between the parts cannot mix two moments.
    const Engine::LocalDateTime now = Engine::Clock::Now();
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    return text;
}

int GameSystem::OutlineTime(const std::string& _leaveTime) {
    // GetDateTimeText's dashes read like the save record's slashes.
    std::string text = _leaveTime;
    // Only the part before the first space is changed: "2026-03-07 09:05:30" becomes "2026/03/07
    // 09:05:30". Without a space, find gives npos, and the min brings that back to the text's
    // length so the range stays inside the string.
    std::replace(text.begin(),
                 text.begin() + static_cast<std::ptrdiff_t>(std::min(text.find(' '), text.size())), '-', '/');
    const std::optional<Engine::LocalDateTime> left = ParseDateText(text);
    if (!left) {
        Engine::Log::Error("OutlineTime: \"" + _leaveTime + "\" is not a date and time");
        return 0;
    }
    // Both sides are local wall time. 119 seconds past give 1 and 119 seconds ahead give -1, so 0
    // covers anything under a minute either way as well as an unreadable text.
    return static_cast<int>((Engine::Clock::Now().WallSeconds() - left->WallSeconds()) / 60);
}

int64_t GameSystem::MsTime() {
    return Engine::Clock::UnixMilliseconds();
}

// ---- Random helpers -------------------------------------------------------------------------

std::vector<int> GameSystem::Random(int length, int min, int max, bool Repeat) {
    return Random1(Engine::Random::Gameplay(), length, min, max, Repeat);
}

std::vector<int> GameSystem::Random1(Engine::Random& rm, int length, int min, int max, bool Repeat) {
    std::vector<int> drawn;
    if (length <= 0) return drawn;
    // With repeats allowed, values are taken as they come: 0 may appear, and the range is not
    // checked here.
    if (Repeat) {
        drawn.reserve(static_cast<size_t>(length));
        for (int i = 0; i < length; ++i)
            drawn.push_back(rm.Range(min, max));
        return drawn;
    }
    // Distinct values other than 0: asking for more than the range holds could never finish.
    const int64_t span = max > min ? int64_t{max} - min : 0;
    // Zero takes up a place only when it lies inside the range. [-2, 3) spans 5 values but offers
    // 4, while [1, 5) offers all 4. The span is computed in 64 bits because max - min can overflow
    // an int.
    const int64_t available = span - (min <= 0 && 0 < max ? 1 : 0);
    int64_t wanted = length;
    if (wanted > available) {
        Engine::Log::Error("Random: " + std::to_string(length) + " distinct values other than 0 asked of [" +
                           std::to_string(min) + ", " + std::to_string(max) + "), which holds " +
                           std::to_string(available));
        wanted = available;
    }
    std::unordered_set<int> taken;
    // Draws again on a 0 or a value already taken, so the loop ends only because wanted was cut to
    // what the range offers. The closer wanted is to that number, the more draws are thrown away,
    // and each one advances the generator.
    while (static_cast<int64_t>(drawn.size()) < wanted) {
        const int value = rm.Range(min, max);
        if (value == 0 || !taken.insert(value).second) continue;
        drawn.push_back(value);
    }
    return drawn;
}

// ---- Animators ------------------------------------------------------------------------------

float GameSystem::GetAnimatorLength(const Engine::Animator* animator, std::string_view name) {
    if (animator == nullptr) return 0.0f;
    const float length = animator->GetClipLength(name);
    // Leaves before the speed is read, so a missing clip does not cause the standstill warning.
    if (length == 0.0f) return 0.0f;
    const float speed = animator->GetCurrentStateInfo().speed;
    if (speed == 0.0f) {
        // A state that stands still never ends its clip; waiting for it would never end.
        Engine::Log::Warning("GetAnimatorLength: \"" + std::string(name) +
                             "\" asked while the state stands still");
        return 0.0f;
    }
    // A clip of 2 seconds at speed 2 gives 2 / 4 = 0.5.
    return length / (speed * speed);
}

void GameSystem::ChangeAnima(Engine::Animator* animator, const std::string& State,
                             const std::vector<std::string>& states, bool reset, bool Stop) {
    if (animator == nullptr) return;
    // Saves setting the same booleans again when a caller asks for its state every frame. Only the
    // last switch is remembered, so alternating between two animators passes this check each time.
    if (State == LastState && Lastanimator.Get() == animator && !reset) return;
    LastState = State;
    Lastanimator = animator;
    // Clearing comes before setting because State is usually one of the listed names and would
    // otherwise be switched off again.
    for (const std::string& state : states)
        animator->SetBool(state, false);
    if (!Stop) animator->SetBool(State, true);
}

void GameSystem::ChangeParticleColor(Engine::ParticleSystem* particle, Engine::Color color) {
    if (particle != nullptr) particle->startColor = color;
}

// ---- UI -------------------------------------------------------------------------------------

bool GameSystem::IsClickUIBtn(const std::vector<std::string>& ignoreTags) {
    const Engine::Vector3 pointer = Engine::Input::MousePosition();
    for (const Engine::RaycastResult& hit :
         Engine::EventSystem::Current().RaycastAll({pointer.x, pointer.y})) {
        // The button must sit on the hit object itself; a hit on a child label does not count by
        // way of its parent. Hits without a button, or with an ignored tag, are passed over, so a
        // button further down the list can still answer true.
        if (hit.gameObject->GetComponent<Engine::Button>() == nullptr) continue;
        if (std::find(ignoreTags.begin(), ignoreTags.end(), hit.gameObject->tag) == ignoreTags.end())
            return true;
    }
    return false;
}

void GameSystem::CovertUIPos(Engine::GameObject* target, Engine::RectTransform* uiTarget,
                             Engine::RectTransform* canvas, Engine::Camera* uiCamera) {
    const Engine::Camera* main = Engine::Camera::Main();
    if (target == nullptr || uiTarget == nullptr || canvas == nullptr || main == nullptr) {
        Engine::Log::Error("CovertUIPos needs a target, a UI target, a canvas and a main camera");
        return;
    }
    cachePoint = target->transform->Position();
    // Two conversions in a row: world to screen with the main camera, then screen to canvas with
    // the UI camera. Swapping the cameras would misplace the element.
    const Engine::Vector3 screen = main->WorldToScreenPoint(cachePoint);
    Engine::Vector2 local;
    Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvas, {screen.x, screen.y}, uiCamera,
                                                                     local);
    uiTarget->transform->SetLocalPosition({local.x, local.y, 0});
}

Engine::Vector2 GameSystem::MousePosCovertUIPos() {
    const GameManager* boot = GameManager::Instance();
    if (boot == nullptr || !boot->canvas) {
        Engine::Log::Error("MousePosCovertUIPos: no boot object with a canvas");
        return {};
    }
    const Engine::Vector3 pointer = Engine::Input::MousePosition();
    Engine::Vector2 local;
    Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*boot->canvas, {pointer.x, pointer.y},
                                                                     boot->UICamera.Get(), local);
    return local;
}

void GameSystem::DestoryChildren(Engine::Transform* trans) {
    Utils::DestoryChildren(trans);
}

// A minus sign is a character like the digits and gets a tag of its own, so -12 gives three tags.
std::string GameSystem::SpriteFont(int num) {
    std::string tags;
    for (const char digit : std::to_string(num))
        tags += std::string("<sprite=") + digit + ">";
    return tags;
}

// ---- Resources ------------------------------------------------------------------------------

Engine::GameObject* GameSystem::get_object_res(const std::string& name) {
    const size_t slash = name.find('/');
    const std::string first = name.substr(0, slash);
    Engine::GameObject* found = nullptr;
    // For "A/B/C" the bundle is "A.assetbundle" and the asset "B"; later segments are ignored. A
    // name without a slash is its own bundle name and asks for an empty asset name. Once a bundle
    // is found the resources folder is not tried, even if the asset is not in it.
    if (std::shared_ptr<Engine::AssetBundle> bundle = GetBundle(first + ".assetbundle")) {
        const size_t secondEnd = slash == std::string::npos ? slash : name.find('/', slash + 1);
        const std::string second =
            slash == std::string::npos ? "" : name.substr(slash + 1, secondEnd - slash - 1);
        found = bundle->LoadTemplate(second);
    } else {
        found = Engine::Resources::Current().LoadTemplate(name);
    }
    if (found == nullptr) Engine::Log::Error("找不到res：" + name);
    return found;
}

std::shared_ptr<Engine::AssetBundle> GameSystem::GetBundle(const std::string& fileName) {
    // Looks up with find, since operator[] would register every name asked for.
    auto entry = bundles.find(fileName);
    if (entry == bundles.end()) return nullptr;
    if (entry->second && entry->second->IsLoaded()) return entry->second;
    // The bundle code refuses names that could reach outside the streaming-assets folder.
    entry->second = Engine::StreamingAssets::LoadBundle(fileName);
    return entry->second;
}

// ---- Save record ----------------------------------------------------------------------------

void GameSystem::AdaptLanguage() {
    const std::string system = Engine::SystemInfo::SystemLanguage();
    const bool chinese =
        system == "ChineseSimplified" || system == "ChineseTraditional" || system == "Chinese";
    // Set before the message is posted, so that listeners read the new language. The caller saves
    // the record.
    GameData::Instance()->JsonData.PlayerData.language = chinese ? Language::Ch : Language::En;
    if (MessageCenter* center = MessageCenter::Instance())
        center->add_message(s_message::Make(std::string(Constant::Message_Language)));
}

std::string GameSystem::GetData() {
    return FormatTimeText(Engine::Clock::Now());
}

void GameSystem::ResetData() {
    GameData* data = GameData::Instance();
    // Whole dates are compared, so a clock set back to an earlier day does not refresh again.
    const auto stored = ParseTimeTextDate(data->JsonData.PlayerData.refreshData);
    // An unreadable text counts as an old day, which lets RefreshDay replace it with a readable
    // one.
    if (!stored || Engine::CompareDates(Engine::Clock::Now(), *stored) > 0) data->RefreshDay(GetData());
}

void GameSystem::GameDayCount() {
    GameData* data = GameData::Instance();
    Player& player = data->JsonData.PlayerData;
    const Engine::LocalDateTime now = Engine::Clock::Now();
    const auto begin = ParseDateText(player.dayBeginNums);
    const auto total = ParseDateText(player.dayTotalNums);

    // The two texts are only useful as a pair, so if either cannot be read both start again from
    // now. An empty first day is the normal first run and gives no warning.
    if (!begin || !total) {
        if (!player.dayBeginNums.empty())
            Engine::Log::Warning("Day count texts \"" + player.dayBeginNums + "\" and \"" +
                                 player.dayTotalNums + "\" cannot be read; the count starts again");
        player.dayBeginNums = FormatDateTimeText(now);
        player.dayTotalNums = player.dayBeginNums;
        Engine::Log::Info("天数打点");
        data->SaveJson();
        return;
    }
    // Stops here when the day was already counted, or when the clock was set back, which leaves
    // the stored day untouched.
    if (Engine::WholeDaysBetween(*total, now) <= 0) return;
    player.dayTotalNums = FormatShortDateText(now);
    // Counts from the first day, not from the last visit: days without play are included, and a
    // first day of 7 March seen on 10 March logs day3.
    Engine::Log::Info("天数打点:day" + std::to_string(Engine::WholeDaysBetween(*begin, now)));
    data->SaveJson();
}

} // namespace Frame
