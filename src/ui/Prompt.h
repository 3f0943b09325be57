#pragma once
// A toast: one line of text that rises over the screen and fades, then goes back to the pool.
//
// The text stays opaque for the first two thirds of the rise and has faded to a third when the
// toast is handed back; a reused toast starts again from where the first one started, opaque.
#include <string>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class Prompt : public Engine::Behaviour<Prompt> {
public:
    // The part that rises.
    Engine::Handle<Engine::RectTransform> prompt;
    Engine::Handle<Engine::CanvasGroup> canvasGroup;
    Engine::Handle<Engine::Image> bg;
    Engine::Handle<Engine::Text> content;
    // World units of the rise.
    float distance = 6;
    // Seconds of the rise and of the fade.
    float durtion = 1.5f;

    // Logs a toast that cannot show its text.
    void OnEnable() override;
    // Shows the text, rises and fades; hands the object back to the pool at the end.
    void DoAnim(const std::string& _content);

    // The fade's curve: nothing for the first two thirds of `duration`, then a straight line
    // that reaches 1 at 1.5 × `duration`. The last two arguments are not used.
    static float MyEaseFun(float time, float duration, float overshootOrAmplitude, float period);

    void RemapReferences(const Engine::CloneMap& map) override;

private:
    // The anchored position of `prompt` before the rise, restored afterwards.
    Engine::Vector2 pos;
};
