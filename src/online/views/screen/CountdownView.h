#pragma once

#include "engine/tween/Tween.h"
#include "online/views/kit/MatchEventListener.h"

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

private:
    Subscriptions Listen(LockstepMatchRunner& runner) override;
    void OnDisable() override;

    Handle<Label> _label;
    Tween _labelAnimation;
    std::string _shown;
};

} // namespace Corvel::Online
