#pragma once

#include "meta/events/teambattle/arena/players/TeamBattlePlayer.h"
#include "meta/events/teambattle/arena/zones/TeamBattleZone.h"
#include "utils/pooling/ObjectPool.h"

namespace Corvel {

/// The shells that the team arena's bots are leased.
class TeamBattleBotsPool final : public PoolablePool<TeamBattlePlayer> {};

/// The zones of the team arena.
class TeamBattleZonesPool final : public PoolablePool<TeamBattleZone> {};

} // namespace Corvel
