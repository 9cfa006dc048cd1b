#pragma once

#include "appservices/haptics/HapticGroups.h"
#include "engine/assets/AssetReference.h"
#include "engine/data/Fields.h"
#include "gameplay/arena/mechanics/pads/GameplayMechanicsTweens.h"

#include <cstdint>
#include <string>

namespace Corvel {

enum class JumpingRampZoneDraw : std::uint8_t { None, Circle };

/// The tunables of the ramps. Heights are multiplied by the player's size.
struct JumpingRampDataModel {
    float JumpHeight = 20.f;
    float SpeedBoostMultiplier = 1.35f;
    JumpingRampZoneDraw LaunchZoneDraw = JumpingRampZoneDraw::Circle;
    float LaunchZoneRadius = 2.f;
    /// Also of the ground that a landing claims, and of the ring that announces it.
    float LandKillRadius = 4.f;

    /// A hop onto the middle of the ramp before the jump. Without a duration there is none.
    GameplayMechanicsHopTweenSettings AnticipationJump{.Ease = Ease::InQuad};
    GameplayMechanicsTweenSettings JumpUp{0.5f, 0.f, Ease::OutQuad};
    float HangDurationSeconds = 0.f;
    GameplayMechanicsTweenSettings Landing{0.4f, 0.5f, Ease::InQuad};
    GameplayMechanicsSpinTweenSettings BackFlip{0.45f, 0.1f, -360.f, Ease::OutSine};
    GameplayMechanicsSquashTweenSettings LandSquash{0.1f, 0.7f, Ease::InOutSine};
    GameplayMechanicsHopTweenSettings LandJump{0.3f, 1.f, Ease::Linear};

    bool ShowShadow = true;
    /// The share of the shadow that is left at the top of the jump.
    float ShadowOpacity = 0.15f;
    float ArcTrailAirLength = 25.f;
    float ArcTrailLandFadeSeconds = 0.35f;

    bool JumpZoomEnabled = true;
    float JumpZoomMultiplier = 1.25f;
    float JumpZoomSeconds = 1.f;
    float JumpZoomDelaySeconds = 0.f;
    Ease JumpZoomEase = Ease::OutCubic;

    std::string JumpSfx = "player_jumping";
    std::string LandSfx = "player_landing";
    HapticGroups JumpHaptic = HapticGroups::SlingshotFired;
    /// A landing that kills has the kill's haptic in its place.
    HapticGroups LandHaptic = HapticGroups::Impact;

    AssetReference PadPrefab;
    AssetReference LandVfxPrefab;
    AssetReference RibbonPrefab;
    AssetReference LandTargetPrefab;
    AssetReference DashedTrailMaterial;

    CORVEL_FIELDS(JumpHeight, SpeedBoostMultiplier, LaunchZoneDraw, LaunchZoneRadius, LandKillRadius, AnticipationJump,
                  JumpUp, HangDurationSeconds, Landing, BackFlip, LandSquash, LandJump, ShowShadow, ShadowOpacity,
                  ArcTrailAirLength, ArcTrailLandFadeSeconds, JumpZoomEnabled, JumpZoomMultiplier, JumpZoomSeconds,
                  JumpZoomDelaySeconds, JumpZoomEase, JumpSfx, LandSfx, JumpHaptic, LandHaptic, PadPrefab,
                  LandVfxPrefab, RibbonPrefab, LandTargetPrefab, DashedTrailMaterial)
};

} // namespace Corvel
