/*
 * Turns a player's position into a current zone, a status, and enter and exit events. UpdateStatus
 * asks the scanner, with the current and own zones as first guesses, and UpdateZone applies the
 * answer; without a scanner nothing changes.
 */
#include "gameplay/territory/zones/registry/ZoneStatusHandler.h"

#include "gameplay/territory/zones/ZoneBase.h"
#include "gameplay/territory/zones/registry/ZoneScanner.h"

namespace Corvel {

void GenericZoneStatusHandler::UpdateStatus(Vector2 position) {
    if (const GenericZoneScanner* scanner = TryGetZoneScanner()) {
        UpdateZone(scanner->ScanForZone(position, _currentZone, _ownerZone));
    }
}

void GenericZoneStatusHandler::UpdateZone(Handle<ZoneBase> newZone) {
    const Handle<ZoneBase> left = _currentZone;
    if (!newZone) {
        _currentZone.Reset();
        _zoneStatus = ZoneStatus::OutOfZone;
        if (left) {
            ZoneExit.Raise(left);
        }
        return;
    }

    // Worked out even if the zone is the same, so a change of owner shows in the status without
    // any event.
    _zoneStatus = StatusIn(*newZone);
    if (left == newZone) {
        return;
    }
    if (left) {
        // Listeners still find the old zone in CurrentZone here, whereas on leaving for open
        // ground it is already empty.
        ZoneExit.Raise(left);
    }
    _currentZone = newZone;
    ZoneEnter.Raise(newZone);
}

bool GenericZoneStatusHandler::IsNearOwnZone(Vector2 position, const Handle<ZoneBase>& ownZone) const {
    if (_zoneStatus != ZoneStatus::OutOfZone) {
        return _zoneStatus == ZoneStatus::InOwnZone;
    }
    // Outside all zones the position is probed; without a scanner the answer is yes.
    return !TryGetZoneScanner() || (ownZone && GenericZoneScanner::IsNearZone(position, *ownZone));
}

const GenericZoneScanner* GameplayZoneStatusHandler::TryGetZoneScanner() const {
    return _zoneScanner.TryGet().Get();
}

ZoneStatus GameplayZoneStatusHandler::StatusIn(const ZoneBase& zone) const {
    // A player without an own zone is in enemy land in any zone.
    return OwnerZone() && OwnerZone()->OwnerID() == zone.OwnerID() ? ZoneStatus::InOwnZone : ZoneStatus::InEnemyZone;
}

} // namespace Corvel
