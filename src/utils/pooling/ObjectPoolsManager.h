#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/IService.h"
#include "engine/scene/Node.h"
#include "utils/pooling/IPool.h"
#include "utils/pooling/ObjectPoolConfig.h"

#include <vector>

namespace Corvel {

/// Readies the pools below it, registers each as a service of its scene, and then prewarms them in the background.
class ObjectPoolsManager : public AsyncBehaviour, public IService {
public:
    /// For a scene's builder: `pools.AddPool<BotsPool>({{.DefaultTemplate = Bot::Build, .PoolCap = 12}})`.
    template <class Pool>
    Pool& AddPool(std::vector<VariantPoolConfig> variants) {
        auto& pool = PoolsParent().CreateChild(Corvel::TypeName<Pool>()).template Add<Pool>();
        pool.SetConfig({std::move(variants)});
        return pool;
    }

    void OnServiceInitialize() override { _isServiceInitialized = true; }
    /// Completes once the pools are registered, and fails as their initialisation did.
    Task<> WaitForInitialization(CancellationToken token = {}) const;

protected:
    virtual Node& PoolsParent() { return Owner(); }
    virtual std::vector<Handle<IPool>> GetPools() const;

    void OnWake() override;
    void OnStart() override;
    void OnDispose() override;

private:
    Task<> InitializeAsync(CancellationToken token);
    Task<> ReadyPoolsAsync(CancellationToken token);
    Task<> PrewarmAsync(CancellationToken token);
    void DisposePools();
    void LogFailure(std::string_view step, const std::exception& failure) const;

    std::vector<Ref<IPool>> _pools;
    CompletionSource<> _initializationSource;
    bool _isServiceInitialized = false;
    bool _arePoolsRegistered = false;
};

} // namespace Corvel
