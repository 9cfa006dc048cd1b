#pragma once

#include "online/simulation/Frame.h"

/// Small questions about players that many systems and views ask. A missing entity or component answers none.
namespace Corvel::Simulation::EntityHelpers {

struct PlayerEntities {
    Entity Player;
    Entity Trail;
    Entity Zone;
};

std::optional<PlayerEntities> TryGetEntities(const Frame& frame, PlayerSlot slot);
/// Nothing unless the player has both.
std::optional<PlayerOwnedEntities> TryGetPlayerTrailAndZone(const Frame& frame, Entity player);
bool IsLocalPlayer(const Frame& frame, Entity entity);
/// Which of its skin's looks the player wears here: 0 for the skin's own, more when it shares the skin with this
/// client's player.
inline int SkinVariantOf(const Frame& frame, Entity player) {
    const auto* twin = frame.TryGet<DuplicatedSkin>(player);
    return twin ? twin->Variant : 0;
}

inline Entity TrailOf(const Frame& frame, Entity player) {
    return frame.GetOrDefault<PlayerOwnedEntities>(player).TrailEntity;
}
inline Entity ZoneOf(const Frame& frame, Entity player) {
    return frame.GetOrDefault<PlayerOwnedEntities>(player).ZoneEntity;
}
inline Entity OwnerOf(const Frame& frame, Entity trailOrZone) {
    return frame.GetOrDefault<PlayerEntityLink>(trailOrZone).PlayerEntity;
}
inline FixedVector2 PositionOf(const Frame& frame, Entity entity) {
    return frame.GetOrDefault<Transform2D>(entity).Position;
}
inline bool IsDrawing(const Frame& frame, Entity player) {
    return frame.Has<ActiveTrail>(TrailOf(frame, player));
}
/// Active, or placed and about to be.
inline bool IsInArena(const Frame& frame, Entity player) {
    return frame.Has<ActiveState>(player) || frame.Has<SpawnState>(player);
}
/// Exists, and is not on its way out.
inline bool IsLive(const Frame& frame, Entity entity) {
    return frame.Exists(entity) && !frame.Has<Destroyed>(entity);
}

/// What the match clock will read so many seconds from now; 0 while it does not run.
int MatchTickAfter(const Frame& frame, Fixed seconds);

/// The link that makes a trail or zone this player's.
PlayerEntityLink LinkTo(const Frame& frame, Entity player);
/// Gives the player, its trail and its zone to a slot, or to nobody.
void AssignSlot(Frame& frame, Entity player, PlayerSlot slot);

} // namespace Corvel::Simulation::EntityHelpers

namespace Corvel::Simulation::SnapshotUtils {

/// Frees the humans' entities, for whoever resumes the snapshot to take over.
void DisconnectAllHumanPlayers(Frame& frame);

} // namespace Corvel::Simulation::SnapshotUtils
