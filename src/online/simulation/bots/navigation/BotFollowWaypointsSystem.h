#pragma once

#include "online/simulation/System.h"

namespace Corvel::Simulation {

/// Turns each bot's path into its direction code. In a team battle it steers as a person would: with drift, overshoot
/// and a limited turn rate, and along the wall where that pays.
class BotFollowWaypointsSystem final : public System {
public:
    void Update(Frame& frame) override;
};

} // namespace Corvel::Simulation
