#pragma once

#include "engine/object/Object.h"

#include <functional>

namespace Corvel {

class IPlayer;
class Node;
class ZoneShapeVFX;
struct PowerZoneMaterial;

/// Tells a power who is standing in its owner's territory while the power runs. The flag is true when that
/// territory is the player's own, which the powers pass over, so that they act on opponents alone.
class PowerZoneHandler : public Object {
public:
    using ZoneCallback = std::function<void(const Handle<IPlayer>& player, bool ownZone)>;

    PowerZoneHandler(ZoneCallback onPlayerEnteredZone, ZoneCallback onPlayerExitedZone)
        : _onPlayerEnteredZone(std::move(onPlayerEnteredZone)), _onPlayerExitedZone(std::move(onPlayerExitedZone)) {}

    /// True when the power's effect starts, false when it ends.
    virtual void OnPowerActivated(bool isActive) = 0;
    /// Undoes all that the handler did; called once, as the power goes.
    virtual void OnPowerDestroyed() {}

protected:
    ZoneCallback _onPlayerEnteredZone;
    ZoneCallback _onPlayerExitedZone;
};

/// Picks the handler for the kind of the owner.
class PowerZoneHandlerFactory {
public:
    /// The material and the shape effect may be absent; `zoneVfx` is a template.
    static Ref<PowerZoneHandler> GetNewHandler(IPlayer& owner, PowerZoneHandler::ZoneCallback onPlayerEnteredZone,
                                               PowerZoneHandler::ZoneCallback onPlayerExitedZone,
                                               const PowerZoneMaterial* zoneMaterial,
                                               const std::function<Ref<ZoneShapeVFX>(Node&)>& zoneVfx);
};

} // namespace Corvel
