#include "sdk/core/async/ReaderWriterLockExecutor.h"

#include "engine/async/Waits.h"
#include "sdk/core/diagnostics/LogContext.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Corvel::Sdk {

std::shared_ptr<void> ReaderWriterLockExecutor::Enter(const CancellationToken& token) {
    const bool isNested =
        _isInsideOperation || (_activeOperationsCount > 0 && token.CanBeCancelled() && token == _operationToken);
    if (_detectReentrance && isNested) {
        throw ReentrantLockException("Reentrant call detected on '" + _serviceName +
                                     "'. Nested Execute calls within a lock operation are not supported.");
    }
    if (_shutdown.IsCancelled()) {
        throw std::logic_error(_serviceName + " is shutting down. All further tasks are rejected.");
    }
    ++_activeOperationsCount;
    return {nullptr, [this](void*) {
                --_activeOperationsCount;
                SignalIfDrained();
            }};
}

void ReaderWriterLockExecutor::Begin(const CancellationToken& token, const Action& start) {
    token.ThrowIfCancelled();
    _operationToken = token;
    _isInsideOperation = true;
    const std::shared_ptr<void> leave(nullptr, [this](void*) { _isInsideOperation = false; });
    start();
}

Task<> ReaderWriterLockExecutor::ShutdownAsync(std::optional<float> timeoutSeconds) {
    CoreLogger::Core().Info(_shutdown.IsCancelled() ? "Shutdown already in progress. Joining wait..."
                                                    : "Shutdown initiated. Signaling cancellation...");
    Dispose();
    if (!timeoutSeconds) {
        co_await _drained.GetTask();
    } else if (!co_await Wait::Within(_drained.GetTask(), *timeoutSeconds)) {
        throw std::runtime_error(
            fmt::format("{} shutdown timed out. Pending operations: {}", _serviceName, _activeOperationsCount));
    }
}

void ReaderWriterLockExecutor::Dispose() {
    _shutdown.Cancel();
    SignalIfDrained();
}

void ReaderWriterLockExecutor::SignalIfDrained() const {
    if (_activeOperationsCount == 0 && _shutdown.IsCancelled()) {
        _drained.TrySetResult();
    }
}

} // namespace Corvel::Sdk
