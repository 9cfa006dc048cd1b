#pragma once

#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "utils/pooling/ObjectPool.h"

namespace Corvel {

/// The one-shot effects that `PlayerParticlesManager` plays.
class PlayerVfxPool final : public PoolablePool<PlayerVfxInstanceView> {};

} // namespace Corvel
