#pragma once

#include "economy/Currency.h"

#include <cstdint>

namespace Corvel {

/// The player's balances.
// TODO(economy): the cache, spending, chests, placements, display options and the change event
class CurrenciesController {
public:
    static std::int64_t GetCurrency(Currency type);
    static void AddCurrency(Currency type, std::int64_t qty);
};

} // namespace Corvel
