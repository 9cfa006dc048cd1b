/*
 * Turns a match's configuration into the rules that the ride and its effects read. Switches that
 * depend on others are combined here, durations and boosts are kept from going negative, and
 * angles become alignments, so that the ride can compare them with dot products directly. Fields
 * that are not set keep their defaults from the header.
 */
#include "gameplay/arena/edge/IceRailSettings.h"

#include "engine/math/Scalar.h"
#include "gameplay/arena/edge/MapEdgeSparksVfxConfig.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

constexpr float ReverseWindingDegrees = 45.f;
constexpr float BrakeDeadzoneDegrees = 20.f;

float NotNegative(float value) {
    return std::max(value, 0.f);
}

float SineOf(float degrees) {
    // The limit matters because the sine falls again past 90 degrees: 120 would count as 60.
    return std::sin(Math::Clamp(degrees, 0.f, 90.f) * Math::Deg2Rad);
}

IceRailTier MakeTier(float seconds, float boost, float overspeed) {
    return {NotNegative(seconds), NotNegative(boost), NotNegative(overspeed)};
}

} // namespace

IceRailSettings IceRailSettings::From(const MapEdgeSparksVfxConfig& config) {
    // Exit inertia, the slingshot, tiers and the riding pose all need steering along the wall, so
    // each is off without it.
    const bool autoAligns = config.IsIceRailsEnabled && config.AutoAlignEnabled;
    const float bumpAlignment = SineOf(config.IceRailsBumpDeadzoneDegrees);
    // The reverse alignment is about 0.707. The brake alignment is at least 0.342: a bump deadzone
    // of 10 degrees leaves it there, and one of 30 raises it to 0.5. Tier 1 has no launch factor,
    // since a launch needs one completed tier and then takes the next.
    return {
        .IsIceRailsActive = config.IsIceRailsEnabled,
        .IsAutoAlignActive = autoAligns,
        .IsExitInertiaActive = autoAligns && config.ExitInertiaEnabled,
        .IsSlingshotActive = autoAligns && config.SlingshotEnabled,
        .IsTierSystemActive = autoAligns && config.TierSystemEnabled,
        .IsDirectionResetActive = config.IsIceRailsEnabled && config.DirectionResetEnabled,
        .IsSparksActive = config.IsSparksEnabled,
        .IsHapticsActive = config.HapticsEnabled && (config.IsSparksEnabled || config.IsIceRailsEnabled),
        .IsRidingPoseActive = autoAligns && config.RidingPoseEnabled,
        .IceRailsBumpDeadzoneAlignment = bumpAlignment,
        .IceRailsSlideSpeedBoost = NotNegative(config.IceRailsSlideSpeedBoost),
        .IceRailsSlideSpeedBoostRampSeconds = NotNegative(config.IceRailsSlideSpeedBoostRampSeconds),
        .IceRailsSlideDisengageGraceSeconds = NotNegative(config.IceRailsSlideDisengageGraceSeconds),
        .SparksContactThresholdSeconds = NotNegative(config.SparksContactThresholdSeconds),
        .ExitInertiaSeconds = NotNegative(config.ExitInertiaSeconds),
        .Tiers = {MakeTier(config.Tier1DurationSeconds, config.Tier1SpeedBoost, 0.f),
                  MakeTier(config.Tier2DurationSeconds, config.Tier2SpeedBoost, config.Tier2SlingshotOverspeedFactor),
                  MakeTier(config.Tier3DurationSeconds, config.Tier3SpeedBoost, config.Tier3SlingshotOverspeedFactor)},
        .AutoAlignReverseAlignment = std::cos(ReverseWindingDegrees * Math::Deg2Rad),
        .AutoAlignBrakeAlignment = std::max(bumpAlignment, SineOf(BrakeDeadzoneDegrees)),
    };
}

} // namespace Corvel
