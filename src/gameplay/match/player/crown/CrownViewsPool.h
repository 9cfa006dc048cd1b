#pragma once

#include "gameplay/match/player/crown/CrownView.h"
#include "utils/pooling/ObjectPool.h"

namespace Corvel {

/// The crowns that the leading players wear.
class CrownViewsPool final : public PoolablePool<CrownView> {};

} // namespace Corvel
