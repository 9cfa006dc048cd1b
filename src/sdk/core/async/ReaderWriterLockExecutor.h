#pragma once

#include "engine/async/AsyncSemaphore.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/object/Object.h"
#include "sdk/core/services/IDisposable.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace Corvel::Sdk {

/// An operation was started from inside another of the same executor.
class ReentrantLockException final : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// Runs a store's operations one at a time, in the order of asking, and drains them at shut-down. They run on the main
/// loop; one that blocks hands that step to `Background::Run`.
class ReaderWriterLockExecutor final : public Object, public IDisposable {
public:
    /// Makes something that is kept for the length of an operation, waiting included.
    using ScopeFactory = std::function<std::shared_ptr<void>()>;

    ReaderWriterLockExecutor(std::string serviceName, bool detectReentrance)
        : _serviceName(std::move(serviceName)), _detectReentrance(detectReentrance) {}

    /// Fails with `std::logic_error` after shut-down, and for a call from inside an operation: one made before its
    /// first wait, or with the token that it was given.
    template <class T = void>
    Task<T> ExecuteWriteAsync(std::type_identity_t<std::function<Task<T>(CancellationToken)>> writeAction,
                              ScopeFactory scopeFactory = {}, CancellationToken token = {}) {
        const std::shared_ptr<void> presence = Enter(token);
        const std::shared_ptr<void> scope = scopeFactory ? scopeFactory() : nullptr;
        const CancellationSource linked = CancellationSource::Linked({_shutdown.Token(), token});
        const AsyncSemaphore::Permit permit = co_await _writeLock.Acquire(linked.Token());
        Task<T> operation;
        Begin(linked.Token(), [&] { operation = writeAction(linked.Token()); });
        co_return co_await operation;
    }

    /// Cancels the operations and waits for them; fails with `std::runtime_error` when the time runs out.
    Task<> ShutdownAsync(std::optional<float> timeoutSeconds = {});
    void Dispose() override;

private:
    /// Counts an operation as active for as long as the answer is kept.
    std::shared_ptr<void> Enter(const CancellationToken& token);
    void Begin(const CancellationToken& token, const Action& start);
    void SignalIfDrained() const;

    std::string _serviceName;
    bool _detectReentrance;
    AsyncSemaphore _writeLock;
    CancellationSource _shutdown;
    CompletionSource<> _drained;
    CancellationToken _operationToken;
    int _activeOperationsCount = 0;
    bool _isInsideOperation = false;
};

} // namespace Corvel::Sdk
