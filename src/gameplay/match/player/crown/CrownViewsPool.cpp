/*
 * Retires a crown through a pool that is looked up at each call, since the crown may outlast it,
 * and ignores an empty handle.
 */
#include "gameplay/match/player/crown/CrownViewsPool.h"

#include "core/services/ServiceController.h"
#include "engine/scene/Node.h"

namespace Corvel {

void CrownViewsPool::GiveBack(const Handle<CrownView>& crown) {
    if (!crown) {
        return;
    }
    if (const auto pool = ServiceController::TryGet<CrownViewsPool>(); pool && !pool->IsDisposed()) {
        crown->SetShown(false, /*instant=*/true, /*crownRank=*/-1);
        pool->Return(crown);
    } else {
        Destroy(crown->Owner());
    }
}

} // namespace Corvel
