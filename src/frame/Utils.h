#pragma once
// Static helpers of the framework: localised texts, text building, child objects and layers,
// UI positions, shuffles and delays.
//
// Localised texts look the pairs of the translation table up in the player's language: with
// English shown, a Chinese text becomes its English form; otherwise an English text becomes
// its Chinese form. A text found in no pair stays as it is.
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/schedule/Routine.h"
#include "frame/Font.h"

namespace Engine {
class Camera;
class RectTransform;
class Text;
class Transform;
} // namespace Engine

namespace Frame {

class Utils {
public:
    // The text in the player's language. With a label, the label shows it in the game font,
    // at ENFont when English is shown and at CNFont otherwise.
    static std::string GetText(const std::string& text, Engine::Text* uiText, int CNFont, int ENFont);
    // Translates the format text and every argument that has a pair (in place), then puts
    // the arguments into the format text. The label is not touched.
    static std::string GetText(const std::string& text, Engine::Text* uiText, std::vector<std::string>& args);
    // The first font of the resources folder "Fonts" named with "IMPACT", or null. A label
    // keeps its font when there is none.
    static std::shared_ptr<const Font> GetFont();

    // The format text with {0}, {1}, ... replaced by the arguments; "{{" and "}}" give braces.
    // A placeholder without an argument stays as written and is logged as an error.
    static std::string Format(std::string_view src, const std::vector<std::string>& args);
    static std::string Concat(std::string_view s1, std::string_view s2);
    static std::string Concat(std::string_view s1, std::string_view s2, std::string_view s3);
    // One builder shared by every caller, emptied on every call: take its text before the
    // next call.
    static std::string& GetShareStringBuilder();
    // Logs "Int32[]:" or "Boolean[]:" followed by the elements joined by ",".
    static void PrintIntArray(std::span<const int> arr);
    static void PrintBoolArray(const std::vector<bool>& arr);

    static void DestoryChildren(Engine::Transform* _trans);
    // Deactivates or activates every child.
    static void HideChildren(Engine::Transform* _trans);
    static void ShowChildren(Engine::Transform* _trans);
    // Puts every active object of the subtree (itself included) on the named layer; objects
    // under an inactive one keep theirs. An unknown layer name is logged and changes nothing.
    static void ChangeLayer(Engine::Transform* _trans, std::string_view _layerName);

    // The camera's viewport point of a world point scaled to the canvas's size; a point
    // behind the camera has both coordinates negated.
    static Engine::Vector2 WorldToUIPosition(const Engine::RectTransform& _canvasRect,
                                             const Engine::Camera& _camera, Engine::Vector3 _worldPosition);

    // Shuffle in place (any indexable sequence), with the gameplay stream: whatever is
    // shuffled may decide play.
    template <class Sequence> static void RandomArray(Sequence& array) {
        using std::swap;
        Engine::Random& random = Engine::Random::Gameplay();
        const int count = static_cast<int>(std::size(array));
        for (int i = 0; i < count; ++i)
            swap(array[i], array[random.Range(i, count)]);
    }
    template <class T> static void RandomList(std::vector<T>& list) { RandomArray(list); }

    // A routine that waits `seconds` of game time once and ends; run it as a task and act when
    // it has finished.
    static Engine::RoutineFunction Delay(float seconds);
};

} // namespace Frame
