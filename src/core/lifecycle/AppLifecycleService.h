#pragma once

#include "core/services/IService.h"
#include "engine/data/DateTime.h"
#include "engine/object/Event.h"

#include <optional>

namespace Corvel {

/// Tells the game when the application goes to the background and comes back, and for how long it was away.
class AppLifecycleService final : public Object, public IService, public IDisposable {
public:
    Event<bool> OnPauseChanged;

    void OnServiceInitialize() override;
    void Dispose() override;

    bool IsPaused() const { return _isPaused; }
    float LastPauseDurationSeconds() const { return _lastPauseDurationSeconds; }
    /// Empty before the first resume.
    std::optional<float> TryGetSecondsSinceLastResume() const;

private:
    void HandlePauseChanged(bool paused);

    std::optional<DateTime> _pauseStartUtc;
    std::optional<double> _lastResumeTime;
    float _lastPauseDurationSeconds = 0.f;
    bool _isPaused = false;
};

} // namespace Corvel
