#pragma once

#include "core/services/IService.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Corvel {

/// A pool as its scene's manager sees it.
class IPool : public IService, public IDisposable {
public:
    virtual Task<> Initialize(CancellationToken token) = 0;
    virtual Task<> Prewarm(CancellationToken token) = 0;

protected:
    ~IPool() = default;
};

/// A pooled component that must forget its last use.
class IPoolable {
public:
    /// Called when the instance becomes idle, also for the first time, or is discarded.
    virtual void CleanUp() = 0;

protected:
    ~IPoolable() = default;
};

} // namespace Corvel
