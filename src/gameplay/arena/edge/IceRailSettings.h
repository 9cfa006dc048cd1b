#pragma once

#include <array>

namespace Corvel {

struct MapEdgeSparksVfxConfig;

/// One step of a ride's speed. A boost of 0.4 makes the player 1.4 times as fast.
struct IceRailTier {
    float DurationSeconds = 0.f;
    /// Reached at the tier's end.
    float SpeedBoost = 0.f;
    float SlingshotOverspeedFactor = 0.f;
};

/// The rules of edge riding for one match. By default everything is off. An alignment is a dot product of unit vectors.
struct IceRailSettings {
    static constexpr int TierCapacity = 3;

    static IceRailSettings From(const MapEdgeSparksVfxConfig& config);

    /// Tiers count from 1.
    const IceRailTier& Tier(int tier) const { return Tiers.at(tier - 1); }
    int TierCount() const { return IsTierSystemActive ? TierCapacity : 0; }

    bool IsIceRailsActive = false;
    bool IsAutoAlignActive = false;
    bool IsExitInertiaActive = false;
    bool IsSlingshotActive = false;
    bool IsTierSystemActive = false;
    bool IsDirectionResetActive = false;
    bool IsSparksActive = false;
    bool IsHapticsActive = false;
    bool IsRidingPoseActive = false;

    float IceRailsBumpDeadzoneAlignment = 0.f;
    float IceRailsSlideSpeedBoost = 0.f;
    float IceRailsSlideSpeedBoostRampSeconds = 0.f;
    float IceRailsSlideDisengageGraceSeconds = 0.f;
    float SparksContactThresholdSeconds = 0.f;
    float ExitInertiaSeconds = 0.f;
    std::array<IceRailTier, TierCapacity> Tiers{};

    /// For each unit of the player's scale.
    float AutoAlignEdgeEngageDistance = 0.6f;
    /// The push that keeps a rider on the wall.
    float AutoAlignEdgeHugSpeed = 3.f;
    /// Input that points further into the arena than this leaves the rail.
    float AutoAlignEscapeInwardThreshold = 0.6f;
    /// A rider's input is looked at again only once it has turned this far.
    float AutoAlignEscapeInputDeltaDegrees = 10.f;
    float AutoAlignReverseAlignment = 0.f;
    float AutoAlignBrakeAlignment = 0.f;

    float SlingshotOverspeedFactor = 1.5f;
    float SlingshotHoldSeconds = 0.3f;
    float SlingshotMinRampProgress = 1.f;
};

} // namespace Corvel
