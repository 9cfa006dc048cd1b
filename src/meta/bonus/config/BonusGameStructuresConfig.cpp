/*
 * Bounds the gap between structures after a read, from zero up to the widest spacing the bonus
 * round allows.
 */
#include "meta/bonus/config/BonusGameStructuresConfig.h"

#include "features/RemoteBounds.h"
#include "meta/bonus/config/BonusGameBounds.h"

namespace Corvel {

void BonusGameStructuresConfig::OnAfterRead() {
    RemoteBounds::Bound("BonusGameStructuresConfig", "StructuresDistance", StructuresDistance, 0.f,
                        BonusGameBounds::MostSpacing);
}

} // namespace Corvel
