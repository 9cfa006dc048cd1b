#pragma once

#include "engine/async/Cancellation.h"

#include <optional>

namespace Corvel {

/// The token of a replaceable operation: starting a new one cancels the one before.
class AsyncWatcher {
public:
    /// Cancelled until the first InitTokenSource, and again after clearing or disposal.
    CancellationToken Token() const;
    bool IsInitialized() const { return _tokenSource.has_value(); }
    bool IsDisposed() const { return _isDisposed; }

    CancellationToken InitTokenSource(CancellationToken linkedTo = {});
    CancellationToken InitTokenSource(std::span<const CancellationToken> linkedTo);
    void ClearTokenSource();
    void Dispose();

private:
    std::optional<CancellationSource> _tokenSource;
    bool _isDisposed = false;
};

} // namespace Corvel
