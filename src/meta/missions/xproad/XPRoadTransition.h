#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class CanvasGroup;

/// What flies out of the rank-up screen into a step of the road: it moves to its target and fades, then returns.
class XPRoadTransitionSender final : public Component {
public:
    void Play(Node& target, float duration, Ease ease, Action onComplete);

private:
    void OnWake() override;

    Handle<CanvasGroup> _group;
    Vector3 _startPosition{};
    float _startAlpha = 1.f;
    Tween _move;
    Tween _fade;
};

/// What a step of the road shows arriving from a sender: it starts where the sender is, hidden, and settles back.
class XPRoadTransitionReceiver final : public Component {
public:
    void Receive(const XPRoadTransitionSender& sender, float duration, Ease ease);
    /// Back to where and how it was made.
    void ResetState();

private:
    void OnWake() override;
    void OnDisable() override { ResetState(); }

    Handle<CanvasGroup> _group;
    Vector3 _defaultPosition{};
    float _defaultAlpha = 1.f;
    Tween _move;
    Tween _fade;
};

} // namespace Corvel
