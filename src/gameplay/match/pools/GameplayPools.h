#pragma once

#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zones/Zone.h"
#include "utils/pooling/ObjectPool.h"

namespace Corvel {

/// The shells that bots are leased.
class BotsPool final : public PoolablePool<Player> {};

/// The zones of the offline match.
class ZonesPool final : public PoolablePool<Zone> {};

} // namespace Corvel
