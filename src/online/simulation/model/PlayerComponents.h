#pragma once

#include "online/simulation/model/Input.h"

namespace Corvel::Simulation {

struct Transform2D {
    FixedVector2 Position{};
    /// Radians, counter-clockwise from +X.
    Fixed Rotation{};
    /// Views do not interpolate into this frame.
    int TeleportFrame = 0;

    FixedVector2 Forward() const { return FixedVector2::FromAngle(Rotation); }
};

/// On every player. A bot's slot is none.
struct PlayerLink {
    PlayerSlot PlayerRef;
};

/// A human's slot plus one; a bot's index plus MaxPlayers.
struct PlayerId {
    int Value = 0;
};

struct PlayerInput {
    Simulation::Input Input;
};

/// The forward vector, which the edge slingshot lengthens to boost the player.
struct Direction {
    FixedVector2 Value;
};

/// Radians a second.
struct RotationSpeed {
    Fixed Value;
};

/// Units a second.
struct Speed {
    Fixed Value;
};

struct SpeedIncreaseOnKill {
    Fixed Value;
};

struct IsMoving {};
struct IsAtEdge {};

/// A ride along the arena wall, and the boost that it leaves behind.
struct EdgeSlingshot {
    bool Engaged = false;
    bool Braking = false;
    /// Letting go now fires the slingshot.
    bool Ready = false;
    bool FirePending = false;
    /// The carry is a slingshot's, which holds its boost for a moment before it decays.
    bool PulseCarry = false;
    int Winding = 1;
    int Tier = 1;
    FixedVector2 RideDirection;
    FixedVector2 LatchedInput;
    Fixed RideRotation;
    Fixed EngagedSeconds;
    Fixed DisengagedSeconds;
    Fixed CarryBoost = 1;
    Fixed CarryElapsedSeconds;
};

/// Placed, but not in play until the match clock reaches the tick.
struct SpawnState {
    int FinishTick = 0;
};

struct ActiveState {};

/// Dead until the match clock reaches the tick and a place is found.
struct RespawnState {
    int FinishTick = 0;
};

struct KillCount {
    int Value = 0;
};

struct DeathCount {
    int Value = 0;
};

struct Skin {
    FixedString32 SkinId;
    FixedString32 OutfitId;
};

struct NameTag {
    FixedString64 Value;
};

struct PlayerOwnedEntities {
    Entity TrailEntity;
    /// None while a dead player's zone stays with the team.
    Entity ZoneEntity;
};

struct PlayerZoneInfo {
    Entity InsideZone;
    bool InsideZoneWasDestroyed = false;
    /// The zones whose outline the player touches, each with the index of the touched edge.
    FrameDictionary<Entity, int> TouchingZones;
    FrameDictionary<Entity, int> PrevTouchingZones;
};

/// The index in the player's trail of the last point that a verified frame appended.
struct LastVerifiedTrailPoint {
    int Value = 0;
};

/// Where the player first touched its own trail at the wall, while that is being forgiven.
struct EdgeSelfCollisionTolerance {
    FixedVector2 OriginPosition;
};

/// Another player wears the same skin, and one of the two is this client's.
struct DuplicatedSkin {
    static constexpr bool IsLocalOnly = true;
    /// Which of the skin's looks this client shows: 0 for its own player, then 1, 2, … for the others in the order
    /// in which they met it, so that three friends in one skin are still three colours.
    int Variant = 0;
};

struct GodMode {};
struct IsCheatFrozen {};
/// On any entity, silences the predicted events.
struct DisablePredictedCollisions {};

} // namespace Corvel::Simulation
