#pragma once

#include "engine/canvas/RectTransform.h"
#include "engine/tween/Tween.h"

namespace Corvel {

/// Rests, slides a widget from one place to another, and begins again: a finger that shows a swipe.
class TranslationLoop final : public Component {
public:
    TranslationLoop(RectTransform& mobile, Vector2 start, Vector2 end) : _mobile(mobile), _start(start), _end(end) {}

    float Duration = 0.5f;
    float Pause = 2.5f;
    Ease Easing = Ease::Linear;

private:
    void OnEnable() override {
        _mobile->SetAnchoredPosition(_start);
        _anim = Tween::Sequence()
                    .AppendInterval(Pause)
                    .Append(Tween::AnchoredMove(*_mobile, _end, Duration).Ease(Easing))
                    .Loops(Tween::Forever);
    }

    void OnDisable() override { _anim.Kill(); }

    Handle<RectTransform> _mobile;
    Vector2 _start;
    Vector2 _end;
    Tween _anim;
};

} // namespace Corvel
