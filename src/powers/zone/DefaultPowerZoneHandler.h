#pragma once

#include "powers/zone/PowerZoneHandler.h"

#include <functional>

namespace Corvel {

class Material;
class Node;
class Player;
class Zone;

/// The zone handler of an offline match: it reports whoever enters or leaves the owner's own zone while the power
/// runs, and dresses that zone in the power's look for as long.
class DefaultPowerZoneHandler final : public PowerZoneHandler {
public:
    DefaultPowerZoneHandler(IPlayer& owner, ZoneCallback onPlayerEnteredZone, ZoneCallback onPlayerExitedZone,
                            const PowerZoneMaterial* zoneMaterial,
                            const std::function<Ref<ZoneShapeVFX>(Node&)>& zoneVfx);

    void OnPowerActivated(bool isActive) override;
    void OnPowerDestroyed() override;

    bool IsActive() const { return _isActive; }

private:
    void ApplyLook();
    void ApplyMaterial(bool active) const;
    void ApplyEffect(bool active) const;
    void ReportPlayersInZone(const ZoneCallback& callback) const;
    void OnPlayerEntered(const Handle<Player>& player, bool isOwner);
    void OnPlayerExited(const Handle<Player>& player, bool isOwner);
    void Unsubscribe();

    Handle<Zone> _ownerZone;
    Handle<Player> _player;
    Ref<Material> _defaultZoneMaterial;
    Ref<Material> _powerZoneMaterial;
    Handle<ZoneShapeVFX> _zoneShapeVFX;
    bool _isActive = false;
    bool _isSubscribed = false;
};

} // namespace Corvel
