/*
 * Follows one player's own zone for a power: it passes zone entries and exits to the power's two
 * callbacks and swaps the zone's material and particle effect as the power starts and ends. The
 * constructor gathers the zone, its material and the effect, OnPowerActivated switches the look
 * and the event subscriptions, and OnPowerDestroyed puts things back. The flag _isActive says
 * which look applies, and _isSubscribed whether the zone's events are connected.
 */
#include "powers/zone/DefaultPowerZoneHandler.h"

#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/runtime/Log.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zones/Zone.h"
#include "powers/zone/PowerZoneMaterial.h"
#include "powers/zone/ZoneShapeVFX.h"

namespace Corvel {

DefaultPowerZoneHandler::DefaultPowerZoneHandler(IPlayer& owner, ZoneCallback onPlayerEnteredZone,
                                                 ZoneCallback onPlayerExitedZone,
                                                 const struct PowerZoneMaterial* zoneMaterial,
                                                 const std::function<Ref<ZoneShapeVFX>(Node&)>& zoneVfx)
    : PowerZoneHandler(std::move(onPlayerEnteredZone), std::move(onPlayerExitedZone)) {
    // Only a Player has the zone and events used here. For another kind of owner the handles stay
    // null, and the later calls return early.
    auto* player = dynamic_cast<Player*>(&owner);
    if (!player) {
        Log::Error("Owner player is null");
        return;
    }
    _player = player;
    _ownerZone = player->PlayerZone();
    if (_ownerZone && _ownerZone->ZoneRenderer()) {
        _defaultZoneMaterial = _ownerZone->ZoneRenderer()->GetMaterial();
        if (zoneMaterial && _defaultZoneMaterial) {
            // The power's material is a recoloured clone made once, so the zone's own material
            // stays untouched and can be put back later.
            _powerZoneMaterial = zoneMaterial->MakeFrom(*_defaultZoneMaterial);
        }
    }
    if (zoneVfx && _ownerZone) {
        _zoneShapeVFX = zoneVfx(_ownerZone->Owner());
        // The template must return an effect, since the result is used without a check. A caller
        // that wants none passes an empty function.
        _zoneShapeVFX->Initialize(*_ownerZone);
    }
    // Applies the look again after a respawn, following _isActive, so it also restores the plain
    // look when the power is off.
    player->Respawned.Subscribe(this, &DefaultPowerZoneHandler::ApplyLook);
}

void DefaultPowerZoneHandler::OnPowerActivated(bool isActive) {
    // A repeated call with the same state is dropped, or the zone events would be subscribed
    // twice.
    if (isActive == _isActive) {
        return;
    }
    _isActive = isActive;
    if (!_player) {
        return;
    }
    ApplyLook();
    if (!_ownerZone) {
        return;
    }
    if (isActive) {
        // Players already inside raise no entry event, so they are reported by hand; from then on
        // the events take over.
        ReportPlayersInZone(_onPlayerEnteredZone);
        _ownerZone->PlayerEnteredZone.Subscribe(this, &DefaultPowerZoneHandler::OnPlayerEntered);
        _ownerZone->PlayerExitedZone.Subscribe(this, &DefaultPowerZoneHandler::OnPlayerExited);
        _isSubscribed = true;
    } else {
        // Whoever is still inside gets an exit, so the power can end what it began for them on
        // entry.
        ReportPlayersInZone(_onPlayerExitedZone);
        Unsubscribe();
    }
}

void DefaultPowerZoneHandler::OnPowerDestroyed() {
    // Goes on while either handle is alive: with the player gone but the zone still there, the
    // material is restored all the same.
    if (!_player && !_ownerZone) {
        return;
    }
    if (_zoneShapeVFX) {
        Destroy(_zoneShapeVFX->Owner());
    }
    ApplyMaterial(false);
    _powerZoneMaterial = nullptr;
    if (_ownerZone) {
        if (_defaultZoneMaterial) {
            _ownerZone->SetZoneMaterial(_defaultZoneMaterial);
        }
        Unsubscribe();
    }
    if (_player) {
        _player->Respawned.Unsubscribe(this, &DefaultPowerZoneHandler::ApplyLook);
    }
}

void DefaultPowerZoneHandler::ApplyLook() {
    ApplyMaterial(_isActive);
    ApplyEffect(_isActive);
}

void DefaultPowerZoneHandler::ApplyMaterial(bool active) const {
    if (!_powerZoneMaterial || !_ownerZone) {
        return;
    }
    if (active && _defaultZoneMaterial) {
        // The clone dates from construction, so the render queue is copied afresh in case the
        // zone's queue has changed since.
        _powerZoneMaterial->SetQueue(_defaultZoneMaterial->Queue());
    }
    _ownerZone->SetZoneMaterial(active ? _powerZoneMaterial : _defaultZoneMaterial);
}

void DefaultPowerZoneHandler::ApplyEffect(bool active) const {
    if (!_zoneShapeVFX || !_ownerZone) {
        return;
    }
    if (active) {
        _zoneShapeVFX->Play();
    } else {
        _zoneShapeVFX->Stop();
    }
}

void DefaultPowerZoneHandler::ReportPlayersInZone(const ZoneCallback& callback) const {
    // A callback may kill, and a death changes the list.
    const auto players = _ownerZone->PlayersInZone();
    for (const Handle<Player>& each : players) {
        if (each && callback) {
            // The flag compares the visitor's own zone with this one, so it is true for the owner
            // standing at home and false for an opponent.
            callback(Handle<IPlayer>(each), each->PlayerZone() == _ownerZone);
        }
    }
}

void DefaultPowerZoneHandler::OnPlayerEntered(const Handle<Player>& player, bool isOwner) {
    if (!player || player->IsDead() || !_onPlayerEnteredZone) {
        return;
    }
    _onPlayerEnteredZone(Handle<IPlayer>(player), isOwner);
}

void DefaultPowerZoneHandler::OnPlayerExited(const Handle<Player>& player, bool isOwner) {
    // Unlike an entry, an exit is passed on for a dead player too, so that what the power started
    // for them still gets stopped.
    if (player && _onPlayerExitedZone) {
        _onPlayerExitedZone(Handle<IPlayer>(player), isOwner);
    }
}

void DefaultPowerZoneHandler::Unsubscribe() {
    // The exchange clears the flag on the first call, so ending the power and then destroying it
    // disconnects only once.
    if (!std::exchange(_isSubscribed, false) || !_ownerZone) {
        return;
    }
    _ownerZone->PlayerEnteredZone.Unsubscribe(this, &DefaultPowerZoneHandler::OnPlayerEntered);
    _ownerZone->PlayerExitedZone.Unsubscribe(this, &DefaultPowerZoneHandler::OnPlayerExited);
}

} // namespace Corvel
