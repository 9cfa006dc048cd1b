#pragma once

#include "powers/core/TimedPowersCharger.h"

namespace Corvel {

/// Fills the charge with the time played, while the powers are neither on nor full.
class TimePowersCharger final : public TimedPowersCharger {
public:
    TimePowersCharger() : TimedPowersCharger("TimePowersCharger") {}
    void Update() override;
    void Pause(bool isPaused) override { _isPaused = isPaused; }

private:
    bool _isPaused = false;
};

} // namespace Corvel
