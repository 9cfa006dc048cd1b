#pragma once

#include "appservices/haptics/HapticGroups.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/assets/AssetReference.h"
#include "engine/data/Fields.h"

#include <string>

namespace Corvel {

struct GroundSpeedBoostSpeedSettings {
    float Multiplier = 1.f;
    float DurationSeconds = 0.f;

    CORVEL_FIELDS(Multiplier, DurationSeconds)
};

struct GroundSpeedBoostWheelySettings {
    float Angle = 0.f;
    float DurationSeconds = 0.f;

    CORVEL_FIELDS(Angle, DurationSeconds)
};

/// How the model stretches forward and ducks as it takes a pad.
struct GroundSpeedBoostSquishSettings {
    float Duration = 0.8f;
    /// How much of the pose shows, over 0..1.
    AnimationCurve Curve{{0.f, 0.f}, {0.085f, 1.f}, {0.57f, 1.f}, {1.f, 0.f}};
    float StretchAmount = 0.3f;
    float SquishAmount = 0.3f;
    float JumpHeight = 0.f;

    CORVEL_FIELDS(Duration, StretchAmount, SquishAmount, JumpHeight)
};

/// The tunables of the speed pads. A list that has no entry for a tier answers with the nearest below.
struct GroundSpeedBoostDataModel {
    float StartSmoothingSeconds = 0.025f;
    float EndSmoothingSeconds = 1.f;
    /// A pad that follows another within this time is of the next tier.
    float ComboWindowSeconds = 1.f;
    FixedArray<GroundSpeedBoostSpeedSettings> SpeedByTier{{3.f, 0.25f}, {4.f, 0.5f}, {5.f, 0.75f}};

    AssetReference PadPrefab;
    FixedArray<AssetReference> BurstByTier;
    AssetReference PlayerVfxPrefab;
    GroundSpeedBoostSquishSettings ActivationSquish;
    FixedArray<GroundSpeedBoostWheelySettings> WheelyByTier{{15.f, 0.3f}, {25.f, 0.6f}, {45.f, 0.9f}};
    FixedArray<std::string> ActivationSfxByTier{"speedboost_tier1", "speedboost_tier2", "speedboost_tier3"};
    HapticGroups ActivationHaptic = HapticGroups::SlingshotFired;

    CORVEL_FIELDS(StartSmoothingSeconds, EndSmoothingSeconds, ComboWindowSeconds, SpeedByTier, PadPrefab, BurstByTier,
                  PlayerVfxPrefab, ActivationSquish, WheelyByTier, ActivationSfxByTier, ActivationHaptic)
};

} // namespace Corvel
