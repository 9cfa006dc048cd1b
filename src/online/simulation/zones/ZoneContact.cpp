/*
 * Keeps PlayerZoneInfo, each player's record of the zone it stands in and the outlines it touches,
 * in step with crossings and with zones that go away. A crossing raises the system callbacks
 * first, then changes the record, then emits the event. A zone that goes away is marked Destroyed
 * and struck from both contact lists, so that the crossing step no longer weighs it as a touched
 * zone.
 */
#include "online/simulation/zones/ZoneContact.h"

#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/EntityHelpers.h"

namespace Corvel::Simulation::ZoneUtils {
namespace {

using namespace EntityHelpers;

constexpr Fixed ExitPointBoundaryThresholdSq = 1;

void ForgetContacts(PlayerZoneInfo& info, Entity zone) {
    info.TouchingZones.Remove(zone);
    info.PrevTouchingZones.Remove(zone);
}

} // namespace

void NotifyPlayerEnteredZone(Frame& frame, Entity player, Entity zone) {
    // The callbacks run while InsideZone still has its old value, and anything they write to it is
    // replaced on the next line.
    frame.Raise(&System::OnPlayerEnterZone, player, zone);
    frame.Get<PlayerZoneInfo>(player).InsideZone = zone;
    frame.Emit(EventOnPlayerEnterZone{{player, zone}});
}

void NotifyPlayerExitedZone(Frame& frame, Entity player, Entity zone, int exitIndex) {
    frame.Raise(&System::OnPlayerExitZone, player, zone, exitIndex);
    frame.Get<PlayerZoneInfo>(player).InsideZone = {};
    frame.Emit(EventOnPlayerExitZone{{player, zone}});
}

void DestroyZone(Frame& frame, Entity zone) {
    frame.Set<Destroyed>(zone);
    for (const Entity player : frame.Filter<PlayerZoneInfo>()) {
        auto& info = frame.Get<PlayerZoneInfo>(player);
        // InsideZone stays set, because the crossing step needs it to report the exit. The flag is
        // only ever raised here, so a second destroyed zone cannot clear it.
        info.InsideZoneWasDestroyed |= info.InsideZone == zone;
        ForgetContacts(info, zone);
    }
}

void AbsorbZone(Frame& frame, Entity absorbed, Entity survivor) {
    frame.Set<Destroyed>(absorbed);
    for (const Entity owner : OwnersOf(frame, absorbed)) {
        frame.Get<PlayerOwnedEntities>(owner).ZoneEntity = survivor;
    }
    for (const Entity player : frame.Filter<PlayerZoneInfo>()) {
        auto& info = frame.Get<PlayerZoneInfo>(player);
        if (info.InsideZone == absorbed) {
            info.InsideZone = survivor;
        }
        ForgetContacts(info, absorbed);
    }
}

std::vector<Entity> OwnersOf(const Frame& frame, Entity zone) {
    auto owners = frame.Filter<PlayerOwnedEntities>(Without<Destroyed>{}).Collect();
    std::erase_if(owners, [&](Entity player) { return ZoneOf(frame, player) != zone; });
    return owners;
}

bool IsPlayerOutsideZone(const Frame& frame, Entity player) {
    const Entity zone = ZoneOf(frame, player);
    return IsDrawing(frame, player) && frame.Has<Zone>(zone) && !frame.ZonesGrid().GetPoints(zone).empty();
}

bool IsTrailAndZoneCorrect(const Frame& frame, Entity player, PointSpan outline) {
    if (!AreZonePointsValid(outline)) {
        return false;
    }
    if (!IsPlayerOutsideZone(frame, player)) {
        return true;
    }
    const PointSpan trail = frame.TrailsGrid().GetPoints(TrailOf(frame, player));
    // The first trail point may lie up to 1 unit off the outline: a gap of 0.8 squares to 0.64 and
    // passes, 1.2 squares to 1.44 and fails.
    return !trail.empty() && DistanceSquaredToOutline(outline, trail.front()) <= ExitPointBoundaryThresholdSq;
}

} // namespace Corvel::Simulation::ZoneUtils
