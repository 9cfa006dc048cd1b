#pragma once

#include "economy/CurrencyAmount.h"

#include <functional>
#include <string>

namespace Corvel {

/// Stands in for a platform's store. It asks before each purchase, and takes no money.
class LocalTestStore {
public:
    static std::string FormatPrice(int cents);
    /// Calls back once, with whether the player agreed.
    static void Purchase(CurrencyAmount goods, int cents, const std::function<void(bool)>& onResult);
    /// The same for goods that the caller names.
    static void Purchase(const std::string& goods, int cents, const std::function<void(bool)>& onResult);
};

} // namespace Corvel
