#pragma once

#include "core/async/VandorBehaviour.h"
#include "engine/tween/Tween.h"

namespace Corvel {

/// Scales its node in whenever it is enabled.
class ScaleOnEnable final : public VandorBehaviour {
public:
    Vector3 From{0.f};
    Vector3 To{1.f};
    float Duration = 0.3f;
    /// In real time.
    float Delay = 0.f;
    Ease Easing = Ease::OutBack;
    bool ScaledTime = true;
    bool ScaleOnEnabled = true;

    /// From `From` to `To`.
    void ScaleFrom(Action onCompleted = {}) { Run(From, To, std::move(onCompleted)); }
    /// The way back.
    void ScaleTo(Action onCompleted = {}) { Run(To, From, std::move(onCompleted)); }

private:
    void OnEnable() override;
    void Run(Vector3 from, Vector3 to, Action onCompleted);

    Tween _tween;
};

} // namespace Corvel
