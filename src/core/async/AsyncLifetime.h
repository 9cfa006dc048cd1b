#pragma once

#include "core/async/AsyncWatcher.h"
#include "core/async/VandorTask.h"
#include "core/services/IService.h"

namespace Corvel {

/// The tokens and the disposal that AsyncClass and AsyncBehaviour share, with VandorTask's waits in reach.
class AsyncLifetime : public IDisposable, protected VandorTask {
public:
    /// Cancelled when the object is disposed.
    CancellationToken LifetimeToken() const { return _lifetimeSource.Token(); }
    /// The token of the current main operation; cancelled while there is none.
    CancellationToken MainToken() const { return _mainAsyncWatcher.Token(); }

    bool IsDisposed() const { return _isDisposed; }
    /// Once: cancels both tokens, then calls OnDispose.
    void Dispose() final;

protected:
    ~AsyncLifetime() = default;

    /// Cancels the previous main operation and answers the token of the new one.
    CancellationToken InitMainTokenSource(CancellationToken linkedTo = {});
    CancellationToken InitMainTokenSource(std::span<const CancellationToken> linkedTo);
    void ClearMainTokenSource() { _mainAsyncWatcher.ClearTokenSource(); }

    virtual void OnDispose() {}

private:
    CancellationSource _lifetimeSource;
    AsyncWatcher _mainAsyncWatcher;
    bool _isDisposed = false;
};

} // namespace Corvel
