/*
 * Ends an object's waits once: the disposed flag is set before anything is cancelled, so a second
 * Dispose, even one made from within OnDispose, returns at once.
 */
#include "core/async/AsyncLifetime.h"

namespace Corvel {

void AsyncLifetime::Dispose() {
    if (std::exchange(_isDisposed, true)) {
        return;
    }
    _lifetimeSource.Cancel();
    _mainAsyncWatcher.Dispose();
    OnDispose();
}

CancellationToken AsyncLifetime::InitMainTokenSource(CancellationToken linkedTo) {
    return _mainAsyncWatcher.InitTokenSource(std::move(linkedTo));
}

CancellationToken AsyncLifetime::InitMainTokenSource(std::span<const CancellationToken> linkedTo) {
    return _mainAsyncWatcher.InitTokenSource(linkedTo);
}

} // namespace Corvel
