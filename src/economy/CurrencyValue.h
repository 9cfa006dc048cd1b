#pragma once

#include "economy/Currency.h"
#include "engine/data/Fields.h"

#include <string>

namespace Corvel {

/// An amount as configurations store it, which may be a share of the world's hourly yield.
class CurrencyValue {
public:
    static constexpr int DefaultRounding = 10;

    CurrencyValue() = default;
    CurrencyValue(Currency currency, int quantity);

    /// `None` for an unknown name.
    Currency GetCurrency() const;
    /// In coins, for a share of the yield.
    int Quantity() const { return GetQuantityCustom(DefaultRounding, 0).q; }
    /// Turns a share of the yield into a multiple of `nearest` coins, and at least one. Any other value stays as it is.
    CurrencyValue GetQuantityCustom(int nearest, int yieldPerHourMinimum) const;
    std::string ToString() const;

    /// The currency's name, and the quantity before any conversion.
    std::string c;
    int q = 0;
    CORVEL_FIELDS(c, q)
};

} // namespace Corvel
