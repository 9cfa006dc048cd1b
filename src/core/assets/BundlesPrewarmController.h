#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/IService.h"
#include "engine/object/Event.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Corvel {

/// One step of the prewarm at boot. It keeps what it loads until it is disposed.
class BundlePrewarmer : public AsyncBehaviour {
public:
    virtual bool CanPrewarm() = 0;
    virtual Task<> Prewarm(CancellationToken token) = 0;
};

/// Runs the prewarm steps one after another while the game boots, and measures how long they take.
class BundlesPrewarmController final : public AsyncBehaviour, public IService {
public:
    Event<> PrewarmCompleted;

    /// For the scene's builder. Steps run in this order.
    void AddPrewarmer(Handle<BundlePrewarmer> step) { _bundlePrewarmers.push_back(std::move(step)); }

    void OnServiceInitialize() override {}
    /// At most once.
    void StartPrewarm();
    Task<> WaitForPrewarm() const;
    /// -1 until the prewarm has ended.
    std::int64_t PrewarmDurationMilliseconds() const { return _prewarmDurationMilliseconds; }

private:
    void OnDispose() override;
    Task<> PrewarmBundles();
    Task<> RunSteps(CancellationToken token);

    std::vector<Handle<BundlePrewarmer>> _bundlePrewarmers;
    Task<> _prewarmTask;
    std::int64_t _prewarmDurationMilliseconds = -1;
    bool _hasStartedPrewarm = false;
};

} // namespace Corvel
