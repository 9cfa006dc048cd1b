#pragma once

#include "core/services/CachedService.h"
#include "online/views/player/SkinProvider.h"

#include <vector>

namespace Corvel {
class CrownView;
class CrownViewsPool;
} // namespace Corvel

namespace Corvel::Online {

/// The crown on the head of whoever leads an online free-for-all. A team battle has none.
class PlayerCrownView final : public SkinProvider {
public:
    static constexpr float ReturnCrownDelay = 1.f;

    bool IsKing() const { return _isKing; }
    const Handle<CrownView>& Crown() const { return _crown; }

    void OnActivate(const Simulation::Frame& frame) override;
    void OnDeactivate() override;

private:
    void OnSkinLoaded(const SkinViewConfig& config) override;
    void SetIsKing(bool isKing);
    Task<> HideAndReturn(Handle<CrownView> crown, CancellationToken token);
    void ClearNow();

    CachedService<CrownViewsPool> _crownViewsPool;
    Handle<CrownView> _crown;
    bool _isKing = false;
    Vector3 _inverseScale{1.f};
};

} // namespace Corvel::Online
