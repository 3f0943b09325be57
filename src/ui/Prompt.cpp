/*
 * Runs a pooled toast as two tweens of equal length, a linear rise and a fade, where the end of
 * the fade hands the object back and resets it for reuse.
 */
#include "ui/Prompt.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "frame/ObjectPool.h"

void Prompt::OnEnable() {
    if (!bg || !content || durtion <= 0) Engine::Log::Error("解析错误！请重试......");
}

void Prompt::DoAnim(const std::string& _content) {
    if (prompt) pos = prompt->AnchoredPosition();
    if (content) content->text = _content;

    if (prompt)
        Engine::Tween::MoveY(prompt->transform, transform->Position().y + distance, durtion)
            .SetEase(Engine::Ease::Linear);

    // The fade also ends the toast, so it runs even without a canvas group to fade.
    const float duration = durtion;
    Engine::Tween::To([this] { return canvasGroup ? canvasGroup->alpha : 1.0f; },
                      [this](float alpha) {
                          if (canvasGroup) canvasGroup->alpha = alpha;
                      },
                      0.0f, duration)
        .SetTarget(this)
        .SetEase([duration](float t) { return MyEaseFun(t * duration, duration, 0, 0); })
        .OnComplete([this] {
            Frame::ObjectPool::Instance()->Recycle(gameObject);
            if (canvasGroup) canvasGroup->alpha = 1;
            if (prompt) {
                // The rise is stopped before the position is restored, otherwise a remaining step
                // could move the part away again.
                Engine::Tween::Kill(prompt->transform);
                prompt->SetAnchoredPosition(pos);
            }
        });
}

float Prompt::MyEaseFun(float time, float duration, float, float) {
    if (duration <= 0) return 1;
    // With a duration of 1.5 the result stays 0 until 1.0 s, then climbs to (1.5 - 1.0) / 0.75 =
    // 0.67 at the end, which leaves an alpha of about 0.33.
    if (time < duration / 1.5f) return 0;
    return (time - duration / 1.5f) / (duration * 0.5f);
}

void Prompt::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(prompt);
    map.Remap(canvasGroup);
    map.Remap(bg);
    map.Remap(content);
}
