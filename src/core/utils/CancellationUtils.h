#pragma once

#include "engine/async/Cancellation.h"

#include <optional>

namespace Corvel {

/// For fields that hold the cancellation source of a running effect, if there is one.
class CancellationUtils {
public:
    static void CleanupTokenSource(const std::optional<CancellationSource>& source) {
        if (source) {
            source->Cancel();
        }
    }

    /// Stops the running effect and makes the source for the next.
    static void ResetTokenSource(std::optional<CancellationSource>& source) {
        CleanupTokenSource(source);
        source.emplace();
    }
};

} // namespace Corvel
