#pragma once

#include "core/services/CachedService.h"
#include "core/services/IService.h"

namespace Corvel {

class Player;
class ZoneManager;

/// Sends the bots home when the local player spawns, so that none is already on its way to it.
class SpawnSafelyController final : public Object, public IService {
public:
    static bool IsEligibleBot(const Handle<Player>& bot);

    void OnServiceInitialize() override;

private:
    void OnPlayerSpawn(const Handle<Player>& player);
    void SendBotsBackToZone() const;

    CachedService<ZoneManager> _zoneManager;
};

} // namespace Corvel
