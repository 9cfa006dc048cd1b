/*
 * Follows the application-wide pause event, keeps the times of the last pause and resume, and
 * passes the change on.
 */
#include "core/lifecycle/AppLifecycleService.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"

namespace Corvel {

void AppLifecycleService::OnServiceInitialize() {
    Application::PauseChanged().Subscribe(this, &AppLifecycleService::HandlePauseChanged);
}

void AppLifecycleService::Dispose() {
    OnPauseChanged.Clear();
    Application::PauseChanged().UnsubscribeAll(this);
}

std::optional<float> AppLifecycleService::TryGetSecondsSinceLastResume() const {
    if (!_lastResumeTime) {
        return std::nullopt;
    }
    return static_cast<float>(Time::SinceStartup() - *_lastResumeTime);
}

void AppLifecycleService::HandlePauseChanged(bool paused) {
    if (paused) {
        _pauseStartUtc = DateTime::UtcNow();
    } else if (_pauseStartUtc) {
        _lastResumeTime = Time::SinceStartup();
        // The absence is measured by the UTC clock: away from 12:00:00 to 12:00:45 gives 45.
        _lastPauseDurationSeconds = static_cast<float>((DateTime::UtcNow() - *_pauseStartUtc).TotalSeconds());
    } else {
        // A resume before any pause was seen is not announced.
        return;
    }
    _isPaused = paused;
    // Raised last, so that listeners read the new state and duration.
    OnPauseChanged.Raise(paused);
}

} // namespace Corvel
