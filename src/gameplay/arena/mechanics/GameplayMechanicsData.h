/*
 * Bundles the speed boost, ramp and tunnel settings into one object, from which the controller
 * takes asset references and hands each runtime its own block.
 */
#pragma once

#include "gameplay/arena/mechanics/boost/GroundSpeedBoostDataModel.h"
#include "gameplay/arena/mechanics/ramp/JumpingRampDataModel.h"
#include "gameplay/arena/mechanics/tunnel/TunnelDataModel.h"

namespace Corvel {

/// The tunables of the three mechanics: assets/config/mechanics.json.
struct GameplayMechanicsData {
    GroundSpeedBoostDataModel SpeedBoost;
    JumpingRampDataModel JumpingRamp;
    TunnelDataModel Tunnel;

    CORVEL_FIELDS(SpeedBoost, JumpingRamp, Tunnel)
};

} // namespace Corvel
