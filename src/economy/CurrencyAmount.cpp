/*
 * Gives an amount its sprite markup, its conversion to the stored form and its scaling.
 */
#include "economy/CurrencyAmount.h"

#include "economy/CurrencyValue.h"
#include "engine/data/Enum.h"
#include "engine/math/Scalar.h"

#include <fmt/format.h>

namespace Corvel {

bool CurrencyAmount::IsSkin() const {
    return Currency == Currency::SKIN_COMMON_TOKEN || Currency == Currency::SKIN_RARE_TOKEN ||
           Currency == Currency::SKIN_EPIC_TOKEN || Currency == Currency::SKIN_SPECIAL_TOKEN;
}

std::string CurrencyAmount::GetSpriteString() const {
    return fmt::format("<sprite name={}>", Enum::Name(Currency));
}

CurrencyValue CurrencyAmount::ToCurrencyValue() const {
    return {Currency, Quantity};
}

CurrencyAmount CurrencyAmount::operator*(int factor) const {
    // Multiplied as double because the product may leave the int range: 2,000,000 times 2,000
    // does.
    return {Currency, Math::TruncateToInt(static_cast<double>(Quantity) * factor)};
}

} // namespace Corvel
