#pragma once

#include "economy/CurrencyValue.h"

#include <optional>

namespace Corvel {

/// What a revive's callback is told.
struct ReviveArgs {
    bool Success = false;
    /// One `RV` for a video; otherwise what was charged.
    std::optional<CurrencyValue> Cost;
};

} // namespace Corvel
