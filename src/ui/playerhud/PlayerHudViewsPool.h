#pragma once

#include "ui/playerhud/PlayerHudView.h"
#include "utils/pooling/ObjectPool.h"

namespace Corvel {

/// The name tags that players rent while they are in view.
class PlayerHudViewsPool final : public PoolablePool<PlayerHudView> {
public:
    /// Takes every tag back, bare.
    void ReturnAllActive() {
        if (IsDisposed()) {
            return;
        }
        for (const Handle<PlayerHudView>& tag : GetActiveItems()) {
            tag->Dispose();
        }
        ReturnAll();
    }
};

} // namespace Corvel
