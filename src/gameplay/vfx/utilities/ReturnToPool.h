#pragma once

#include "engine/scene/Node.h"
#include "utils/pooling/ObjectPool.h"

namespace Corvel {

/// Gives an effect back, or destroys it when its pool has gone.
inline void ReturnToPool(const Handle<AnyObjectPool>& pool, const Handle<Component>& effect, std::string_view variant) {
    if (!effect) {
        return;
    }
    if (pool && !pool->IsDisposed()) {
        pool->Return(effect, variant);
    } else {
        Destroy(effect->Owner());
    }
}

} // namespace Corvel
