/*
 * Polls the clock on each update and rewrites the label only when the rounded-up second changes.
 * Initialize sets the deadline and starts the countdown; expiry pauses it before the callback
 * runs, so that the callback can start it again.
 */
#pragma once

#include "core/services/CachedService.h"
#include "engine/data/DateTime.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <optional>

namespace Corvel {

class ITimeController;
class Label;

/// Counts down to a local time, on a label.
class TimerView final : public Component {
public:
    explicit TimerView(Handle<Label> timerText) : _timerText(std::move(timerText)) {}

    void Initialize(DateTime expiration, Action onTimeExpiration = {}, bool pulse = true,
                    bool setTextOnExpiration = true);
    // The deadline stays as it is, and only Initialize resumes the countdown.
    void Pause() { _isPlaying = false; }

private:
    void OnUpdate() override;
    void OnDisable() override;
    void Expire();
    void Pulse() const;
    void StopPulse() const;

    CachedService<ITimeController> _timeController;
    Handle<Label> _timerText;
    DateTime _expiration;
    // Empty after Initialize, so that the first update writes the text.
    std::optional<std::int64_t> _shownSeconds;
    Action _onTimerExpiration;
    bool _isPlaying = false;
    bool _pulses = true;
    bool _setExpiredText = false;
};

} // namespace Corvel
