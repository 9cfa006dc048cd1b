#pragma once

#include "powers/core/TimedPowersCharger.h"

namespace Corvel {

/// Fills the charge with the time that the player spends out of its own zone.
class OutsideTerritoryPowersCharger final : public TimedPowersCharger {
public:
    OutsideTerritoryPowersCharger() : TimedPowersCharger("OutsideTerritoryPowersCharger") {}
    void Update() override;
    /// A paused game has no frame time to add.
    void Pause(bool /*isPaused*/) override {}
};

} // namespace Corvel
