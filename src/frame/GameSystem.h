#pragma once
// Small services of the framework: fitting the camera to the screen, prompts, clock readings,
// random helpers, animator helpers, UI positions, and loading templates by path from a
// registered asset bundle or the resources folder. Some operations keep fields of the save
// record up to date.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Animator;
class AssetBundle;
class Camera;
class GameObject;
class ParticleSystem;
class RectTransform;
class Transform;
struct Texture;
} // namespace Engine

namespace Frame {

class GameSystem {
public:
    // The shared instance, made on first use; ResetAllStatics() drops it.
    static GameSystem* Instance();

    // The state ChangeAnima switched on last, and its animator.
    std::string LastState;
    Engine::Handle<Engine::Animator> Lastanimator;
    // The world position CovertUIPos converted last.
    Engine::Vector3 cachePoint;
    // Asset bundles by file name ("Prefabs.assetbundle"). Nothing here adds keys: a bundle is
    // used once its name has been registered (with an empty value), and is then loaded from
    // the streaming-assets folder on first use.
    std::map<std::string, std::shared_ptr<Engine::AssetBundle>, std::less<>> bundles;

    // Screen and camera.
    // Scales the main camera's vertical field of view from a 9:16 portrait screen to this
    // screen's aspect: taller screens get a wider angle.
    void CameraView();
    // The main camera's field of view; 0 without a main camera.
    float CMCameraView();

    // Prompts.
    // A toast from the pooled "Prefabs/UI/Prompt" under the boot object's prompt parent.
    void ShowPromptDialogBox(const std::string& _content);
    // Asks the prompt box for a tile: posts "ShowPromptDialogBox" with m_string [des, des1],
    // m_object [icon (a std::shared_ptr<Engine::Texture>, empty for none), Pos (an
    // Engine::Vector3)] and m_floats [scale, endPos].
    void ShowPromptDialogBox(const std::string& des, std::shared_ptr<Engine::Texture> icon,
                             const std::string& des1, Engine::Vector3 Pos, float endPos, float scale);
    void ShowPromptDialogBox(const std::string& des, Engine::Vector3 pos, float endPos, float scale);

    // Clock: parts of the local date and time now.
    int GetYear();
    int GetMonth();
    int GetDay();
    int GetHour();
    int GetMinute();
    int GetSecond();
    // "2026-03-07 09:05:30".
    std::string GetDateTimeText();
    // Whole minutes from the moment in `_leaveTime` to now, truncated toward zero (negative
    // for a moment ahead). Reads GetDateTimeText's form and the save record's date-time and
    // short date forms; another text is logged and gives 0.
    int OutlineTime(const std::string& _leaveTime);
    // Milliseconds since 1970-01-01 00:00 UTC.
    int64_t MsTime();

    // Random helpers, on the gameplay stream: what they pick may decide play.
    // `length` draws from [min, max) (max excluded). Without `Repeat` the values are distinct
    // and never 0, in the order drawn; when the range holds fewer such values than asked for,
    // an error is logged and every one of them is returned, in random order.
    std::vector<int> Random(int length, int min, int max, bool Repeat);
    // The same with the caller's generator.
    std::vector<int> Random1(Engine::Random& rm, int length, int min, int max, bool Repeat);
    // A new list: each element in turn is inserted at a random place among those before it,
    // so the first one always ends last.
    template <class T> std::vector<T> RandomSort(const std::vector<T>& list) {
        Engine::Random& random = Engine::Random::Gameplay();
        std::vector<T> result;
        result.reserve(list.size());
        for (const T& element : list)
            result.insert(result.begin() + random.Range(0, static_cast<int>(result.size())), element);
        return result;
    }

    // Animators.
    // The length of the controller's first clip named `name`, divided by the square of the
    // current state's speed; 0 without such a clip, and 0 (with a warning) at speed 0.
    float GetAnimatorLength(const Engine::Animator* animator, std::string_view name);
    // Switches every boolean of `states` off and then `State` on (unless `Stop`); nothing when
    // `State` on this animator was the last switch and `reset` is false.
    void ChangeAnima(Engine::Animator* animator, const std::string& State,
                     const std::vector<std::string>& states, bool reset, bool Stop);
    void ChangeParticleColor(Engine::ParticleSystem* particle, Engine::Color color);

    // UI.
    // Whether the pointer is over a button whose object's tag is not in `ignoreTags`.
    bool IsClickUIBtn(const std::vector<std::string>& ignoreTags = {});
    // Places `uiTarget` (local x and y, z 0) over the target's world position as the main
    // camera shows it, in the canvas's space seen by `uiCamera`.
    void CovertUIPos(Engine::GameObject* target, Engine::RectTransform* uiTarget,
                     Engine::RectTransform* canvas, Engine::Camera* uiCamera);
    // The pointer position in the local space of the boot object's canvas.
    Engine::Vector2 MousePosCovertUIPos();
    void DestoryChildren(Engine::Transform* trans);
    // "<sprite=2><sprite=0><sprite=5>" for 205: one sprite tag per character of the number.
    std::string SpriteFont(int num);

    // Resources.
    // The template at a resource path: from the registered bundle named by the path's first
    // segment (+ ".assetbundle"), as its asset named by the second segment, or else from the
    // resources folder. Logs "找不到res：" and the path when there is none.
    Engine::GameObject* get_object_res(const std::string& name);
    // The registered bundle of that file name, loaded on first use; null for a name that was
    // not registered or a bundle that cannot be loaded.
    std::shared_ptr<Engine::AssetBundle> GetBundle(const std::string& fileName);

    // Chooses the display language from the system language (Chinese or else English), stores
    // it in the record without saving and announces "ChangeLanguage".
    void AdaptLanguage();
    // The time text of now, such as "2026/3/7/9/5/30".
    std::string GetData();
    // The day refresh: refreshes when the stored day is earlier than today (or unreadable).
    void ResetData();
    // The day count: remembers the first day and logs the days since it once a day.
    void GameDayCount();
};

} // namespace Frame
