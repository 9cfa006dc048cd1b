#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of riding the arena's edge, and of its sparks.
struct MapEdgeSparksVfxConfig : GatedFeatureConfig {
    MapEdgeSparksVfxConfig() { IsEnabled = true; }

    bool IsSparksEnabled = true;
    bool IsIceRailsEnabled = true;
    bool HapticsEnabled = true;
    /// The least angle between the input and the wall's normal at which a player rides.
    float IceRailsBumpDeadzoneDegrees = 7.5f;
    /// Without tiers: the boost at the end of the ramp, and the ramp's length.
    float IceRailsSlideSpeedBoost = 1.f;
    float IceRailsSlideSpeedBoostRampSeconds = 3.f;
    /// The charge survives this long off the rail.
    float IceRailsSlideDisengageGraceSeconds = 0.15f;
    float SparksContactThresholdSeconds = 0.25f;
    /// Off, a player only slides along a wall that it pushes against.
    bool AutoAlignEnabled = true;
    bool ExitInertiaEnabled = true;
    float ExitInertiaSeconds = 1.f;
    bool SlingshotEnabled = true;
    bool RidingPoseEnabled = false;
    bool TierSystemEnabled = true;
    float Tier1DurationSeconds = 1.f;
    float Tier2DurationSeconds = 1.f;
    float Tier3DurationSeconds = 1.f;
    float Tier1SpeedBoost = 0.4f;
    float Tier2SpeedBoost = 0.9f;
    float Tier3SpeedBoost = 1.6f;
    float Tier2SlingshotOverspeedFactor = 1.3f;
    float Tier3SlingshotOverspeedFactor = 2.f;
    /// Turning back drops the charge.
    bool DirectionResetEnabled = false;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, IsSparksEnabled, IsIceRailsEnabled, HapticsEnabled,
                          IceRailsBumpDeadzoneDegrees, IceRailsSlideSpeedBoost, IceRailsSlideSpeedBoostRampSeconds,
                          IceRailsSlideDisengageGraceSeconds, SparksContactThresholdSeconds, AutoAlignEnabled,
                          ExitInertiaEnabled, ExitInertiaSeconds, SlingshotEnabled, RidingPoseEnabled,
                          TierSystemEnabled, Tier1DurationSeconds, Tier2DurationSeconds, Tier3DurationSeconds,
                          Tier1SpeedBoost, Tier2SpeedBoost, Tier3SpeedBoost, Tier2SlingshotOverspeedFactor,
                          Tier3SlingshotOverspeedFactor, DirectionResetEnabled)
};

} // namespace Corvel
