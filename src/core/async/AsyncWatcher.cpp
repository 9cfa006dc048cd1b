/*
 * Keeps at most one cancellation source, and takes it out of the member before cancelling it, so
 * that code run by the cancellation already finds the watcher cleared.
 */
#include "core/async/AsyncWatcher.h"

#include <utility>

namespace Corvel {

CancellationToken AsyncWatcher::Token() const {
    return _tokenSource ? _tokenSource->Token() : CancellationToken::Cancelled();
}

CancellationToken AsyncWatcher::InitTokenSource(CancellationToken linkedTo) {
    return InitTokenSource(std::span(&linkedTo, 1));
}

CancellationToken AsyncWatcher::InitTokenSource(std::span<const CancellationToken> linkedTo) {
    ClearTokenSource();
    // After disposal no source is made, and the caller gets a cancelled token.
    if (!_isDisposed) {
        _tokenSource = CancellationSource::Linked(linkedTo);
    }
    return Token();
}

void AsyncWatcher::ClearTokenSource() {
    if (const auto source = std::exchange(_tokenSource, std::nullopt)) {
        source->Cancel();
    }
}

void AsyncWatcher::Dispose() {
    _isDisposed = true;
    ClearTokenSource();
}

} // namespace Corvel
