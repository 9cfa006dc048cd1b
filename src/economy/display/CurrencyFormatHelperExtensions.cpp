#include "economy/display/CurrencyFormatHelperExtensions.h"

#include "engine/data/Numbers.h"
#include "engine/math/Scalar.h"

#include <cmath>

namespace Corvel {

std::string CurrencyFormatHelperExtensions::FormatCurrencyNumber(int number) {
    constexpr std::pair<int, char> Units[] = {{1'000'000'000, 'G'}, {1'000'000, 'M'}, {1'000, 'K'}};
    for (const auto& [unit, suffix] : Units) {
        if (number >= unit) {
            return FormatCurrencyFloat(static_cast<float>(number) / static_cast<float>(unit)) + suffix;
        }
    }
    return std::to_string(number);
}

std::string CurrencyFormatHelperExtensions::FormatCurrencyFloat(float value) {
    const float hundredths = Math::Round((value - std::floor(value)) * 100.f);
    if (hundredths < 1.f) {
        return Numbers::Format(value, "F0");
    }
    return Numbers::Format(value, hundredths <= 10.f ? "F1" : "F2");
}

} // namespace Corvel
