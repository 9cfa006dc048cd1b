/*
 * Converts a currency stored by name, and resolves a percentage of the hourly yield into coins.
 */
#include "economy/CurrencyValue.h"

#include "economy/EconomyFormulaHelper.h"
#include "engine/data/Enum.h"
#include "engine/math/Scalar.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {

CurrencyValue::CurrencyValue(Currency currency, int quantity) : c(Enum::Name(currency)), q(quantity) {}

Currency CurrencyValue::GetCurrency() const {
    return Enum::TryParse<Currency>(c).value_or(Currency::None);
}

CurrencyValue CurrencyValue::GetQuantityCustom(int nearest, int yieldPerHourMinimum) const {
    if (GetCurrency() != Currency::CO_Multiplier) {
        return *this;
    }
    const auto yield = static_cast<float>(std::max(EconomyFormulaHelper::HourlyYield(), yieldPerHourMinimum));
    // For `q` 25, a yield of 1234 and `nearest` 10, this is 30.85 steps, rounded to 31 and so 310
    // coins. The maximum below keeps a tiny or zero yield from paying nothing.
    const double steps = Math::Round(static_cast<float>(q) / 100.f * yield / static_cast<float>(nearest));
    return {Currency::CO, std::max(nearest, Math::TruncateToInt(steps * nearest))};
}

std::string CurrencyValue::ToString() const {
    return fmt::format("{}<sprite name={}>", q, c);
}

} // namespace Corvel
