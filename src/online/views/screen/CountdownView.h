#pragma once

#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"
#include "online/views/kit/MatchEventListener.h"

#include <optional>

namespace Corvel {
class Label;
} // namespace Corvel

namespace Corvel::Online {

/// The big digits before an online match starts, and the cue when it does.
class CountdownView final : public MatchEventListener {
public:
    explicit CountdownView(Handle<Label> label) : _label(std::move(label)) {}

    /// What it shows now; empty once the match runs.
    const std::string& Shown() const { return _shown; }
    void PlayCountdown(int seconds);

    /// Keeps the digits at `position` while an intro covers their own place.
    void HoldIntroCenter(Vector2 position);
    /// Back to their own place, over `seconds`, or at once.
    void ReleaseIntroCenter(float seconds = 0.f);
    bool IsHeld() const { return _held; }

private:
    Subscriptions Listen(LockstepMatchRunner& runner) override;
    void OnDisable() override;

    Handle<Label> _label;
    Tween _labelAnimation;
    Tween _move;
    std::string _shown;
    std::optional<Vector2> _home;
    bool _held = false;
};

} // namespace Corvel::Online
