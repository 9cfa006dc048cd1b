#pragma once

#include "appservices/haptics/HapticGroups.h"
#include "engine/assets/AssetReference.h"
#include "engine/data/Fields.h"
#include "engine/math/Color.h"
#include "gameplay/arena/mechanics/pads/GameplayMechanicsTweens.h"

#include <cstdint>
#include <string>

namespace Corvel {

/// What brings a player up early. `Everything` also lets it collect pickups on the way.
enum class TunnelCollisionMode : std::uint8_t { None, TrailOnly, TrailAndBody, Everything };

enum class TunnelZoneDraw : std::uint8_t { None, Circle };

/// The tunables of the tunnels. Heights and depths are multiplied by the player's size.
struct TunnelDataModel {
    float Depth = 3.5f;
    /// Of the hops into the ground and out of it.
    float AnimHeight = 3.5f;
    float EmergeAnimHeight = 5.f;
    /// From the end of the dive.
    float DurationSeconds = 3.f;
    float SpeedMultiplier = 1.f;
    TunnelCollisionMode Collision = TunnelCollisionMode::None;
    TunnelZoneDraw EnterZoneDraw = TunnelZoneDraw::Circle;
    float EnterZoneRadius = 2.f;
    /// Also of the ground that coming up claims, and of the ring that announces it.
    float EmergeKillRadius = 3.f;
    /// Of what is thrown up outside every zone.
    Color OutsideVfxColor = Color::Hex(0xE7FFF4);

    // Each spin lasts as long as the two steps before it.
    GameplayMechanicsTweenSettings DiveHop{0.2f, 0.f, Ease::OutCubic};
    GameplayMechanicsTweenSettings DiveDown{0.1f, 0.f, Ease::InCubic};
    GameplayMechanicsSpinTweenSettings DiveSpin{.AngleDegrees = 360.f, .Ease = Ease::InCubic};
    GameplayMechanicsTweenSettings EmergeUp{0.15f, 0.f, Ease::OutCubic};
    GameplayMechanicsTweenSettings EmergeDown{0.15f, 0.f, Ease::InCubic};
    GameplayMechanicsSpinTweenSettings EmergeSpin{.AngleDegrees = 1080.f, .Ease = Ease::OutCubic};

    bool CameraZoomEnabled = true;
    float CameraZoomMultiplier = 1.25f;
    float CameraZoomSeconds = 1.f;
    /// Before the camera draws back again.
    float CameraZoomDelaySeconds = 0.f;
    Ease CameraZoomEase = Ease::OutCubic;

    std::string DiveSfx = "tunnel_dive";
    std::string UndergroundSfx = "tunnel_underground_loop";
    std::string EmergeSfx = "tunnel_emerge";
    /// Coming up with a kill has the kill's haptic in its place.
    HapticGroups EmergeHaptic = HapticGroups::Impact;

    AssetReference PadPrefab;
    AssetReference PlayerVfxPrefab;
    AssetReference CollisionVfxPrefab;
    AssetReference EmergeVfxPrefab;
    AssetReference TrailMaterial;

    CORVEL_FIELDS(Depth, AnimHeight, EmergeAnimHeight, DurationSeconds, SpeedMultiplier, Collision, EnterZoneDraw,
                  EnterZoneRadius, EmergeKillRadius, OutsideVfxColor, DiveHop, DiveDown, DiveSpin, EmergeUp, EmergeDown,
                  EmergeSpin, CameraZoomEnabled, CameraZoomMultiplier, CameraZoomSeconds, CameraZoomDelaySeconds,
                  CameraZoomEase, DiveSfx, UndergroundSfx, EmergeSfx, EmergeHaptic, PadPrefab, PlayerVfxPrefab,
                  CollisionVfxPrefab, EmergeVfxPrefab, TrailMaterial)
};

} // namespace Corvel
