#pragma once

#include "core/async/AsyncService.h"
#include "core/services/CachedService.h"
#include "ui/framework/UIPrewarmLevel.h"
#include "ui/framework/prewarm/UIPrewarmReport.h"

namespace Corvel {

class DeviceTierService;
class UIController;
struct UIViewDefinition;

/// Loads cached views ahead of their first opening, as many as the device's tier allows, and again whenever more may
/// have become available.
class UIPrewarmController final : public AsyncService {
public:
    void OnServiceInitialize() override;

    void PrewarmInitial(CancellationToken token) { RequestPrewarmPass(std::move(token)); }
    /// Dropped while a pass is running.
    void RequestPrewarmPass(CancellationToken token);
    void RequestPrewarmPass() { RequestPrewarmPass(LifetimeToken()); }

    static bool QualifiesForPrewarm(UIPrewarmLevel viewLevel, UIPrewarmLevel activeLevel);

private:
    Task<> RunPrewarmPass(CancellationToken token);
    Task<> PrewarmAvailableViews(UIPrewarmLevel activeLevel, CancellationToken token);
    bool CanPrewarmCandidate(const UIViewDefinition& definition, UIPrewarmLevel activeLevel) const;
    Task<UIPrewarmTiming> LoadTimed(UIViewDefinition definition, CancellationToken token);

    CachedService<UIController> _uiController;
    CachedService<DeviceTierService> _deviceTierService;
    bool _isPrewarmInProgress = false;
};

} // namespace Corvel
