#pragma once

#include "gameplay/vfx/coins/CoinFX.h"
#include "utils/pooling/ObjectPool.h"

namespace Corvel {

/// The coins and stars that `CoinFxManager` tosses.
class CoinFxPool final : public PoolablePool<CoinFX> {};

} // namespace Corvel
