#pragma once

#include "core/services/CachedService.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "online/lockstep/session/EventDispatcher.h"

namespace Corvel {
class Label;
} // namespace Corvel

namespace Corvel::Online {

class LockstepMatchRunner;

/// The big digits before an online match starts, and the cue when it does.
class CountdownView final : public Component {
public:
    explicit CountdownView(Handle<Label> label) : _label(std::move(label)) {}

    /// What it shows now; empty once the match runs.
    const std::string& Shown() const { return _shown; }
    void PlayCountdown(int seconds);

private:
    void OnEnable() override { Subscribe(); }
    void OnDisable() override;
    void OnUpdate() override { Subscribe(); }
    void Subscribe();

    CachedService<LockstepMatchRunner> _runner;
    Handle<Label> _label;
    Lockstep::EventSubscription _subscription;
    Tween _labelAnimation;
    std::string _shown;
};

} // namespace Corvel::Online
