/*
 * Finds players with their trails and zones, and moves them between slots. The links run both
 * ways: PlayerOwnedEntities leads from a player to its trail and zone, and PlayerEntityLink leads
 * back and repeats the slot. AssignSlot therefore writes the slot in every place, and
 * disconnecting the humans goes through it.
 */
#include "online/simulation/model/EntityHelpers.h"

namespace Corvel::Simulation {

std::optional<EntityHelpers::PlayerEntities> EntityHelpers::TryGetEntities(const Frame& frame, PlayerSlot slot) {
    for (const Entity player : frame.Filter<PlayerLink, PlayerOwnedEntities>()) {
        if (frame.Get<PlayerLink>(player).PlayerRef == slot) {
            // The trail or zone in the result may be none; TryGetPlayerTrailAndZone is the one
            // that insists on both.
            return PlayerEntities{player, TrailOf(frame, player), ZoneOf(frame, player)};
        }
    }
    return std::nullopt;
}

std::optional<PlayerOwnedEntities> EntityHelpers::TryGetPlayerTrailAndZone(const Frame& frame, Entity player) {
    const auto owned = frame.GetOrDefault<PlayerOwnedEntities>(player);
    return owned.TrailEntity && owned.ZoneEntity ? std::optional(owned) : std::nullopt;
}

bool EntityHelpers::IsLocalPlayer(const Frame& frame, Entity entity) {
    return frame.Context().IsLocalPlayer(frame.GetOrDefault<PlayerLink>(entity).PlayerRef);
}

int EntityHelpers::MatchTickAfter(const Frame& frame, Fixed seconds) {
    const auto* timer = frame.TryGetSingleton<MatchTimer>();
    // At 30 ticks a second, 600 elapsed ticks and a delay of 2 seconds give 660.
    return timer ? timer->ElapsedTicks + frame.SecondsToTicks(seconds) : 0;
}

PlayerEntityLink EntityHelpers::LinkTo(const Frame& frame, Entity player) {
    return {frame.GetOrDefault<PlayerLink>(player).PlayerRef, player};
}

void EntityHelpers::AssignSlot(Frame& frame, Entity player, PlayerSlot slot) {
    frame.Set(player, PlayerLink{slot});
    for (const Entity owned : {TrailOf(frame, player), ZoneOf(frame, player)}) {
        if (auto* link = frame.TryGet<PlayerEntityLink>(owned)) {
            link->PlayerRef = slot;
        }
    }
}

void SnapshotUtils::DisconnectAllHumanPlayers(Frame& frame) {
    for (const Entity player : frame.Filter<PlayerLink>(Without<Bot>{})) {
        // The link stays, with an empty slot, so filters on PlayerLink still find the player.
        EntityHelpers::AssignSlot(frame, player, {});
    }
}

} // namespace Corvel::Simulation
