#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/tween/Tween.h"
#include "ui/components/IUIAnimation.h"

namespace Corvel {

/// The base of the endless animations of a widget, which run while it is enabled. Set one up before it wakes.
class IdleAnimation : public AsyncBehaviour, public IUIAnimation {
public:
    /// In real time, before each start that is not a direct `Play`.
    float InitialDelay = 0.f;

    void Play() final;
    /// Also puts back what was animated.
    void Stop() final;

protected:
    virtual Tween CreateTween() = 0;
    virtual void Restore() = 0;

    void OnEnable() override { Launch(); }
    /// Leaves the widget as it stands.
    void OnDisable() override;
    void Launch();

private:
    Task<> PlayAfterDelay(CancellationToken token);

    Tween _tween;
};

} // namespace Corvel
