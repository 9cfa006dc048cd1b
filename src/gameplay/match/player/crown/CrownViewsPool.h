#pragma once

#include "gameplay/match/player/crown/CrownView.h"
#include "utils/pooling/ObjectPool.h"

namespace Corvel {

/// The crowns that the leading players wear.
class CrownViewsPool final : public PoolablePool<CrownView> {
public:
    /// Hides a crown at once and puts it back in the running pool; with no pool left, the crown is destroyed.
    static void GiveBack(const Handle<CrownView>& crown);
};

} // namespace Corvel
