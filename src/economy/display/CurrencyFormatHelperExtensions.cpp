#include "economy/display/CurrencyFormatHelperExtensions.h"

#include "engine/data/Numbers.h"
#include "engine/math/Scalar.h"
#include "engine/platform/Locale.h"

#include <cmath>

namespace Corvel {
namespace {

/// A value's hundredths above its whole part, rounded; 100 when the rounding reaches the next whole number.
float Hundredths(float value) {
    return Math::Round((value - std::floor(value)) * 100.f);
}

} // namespace

std::string CurrencyFormatHelperExtensions::FormatCurrencyNumber(int number) {
    constexpr std::pair<int, char> Units[] = {{1'000'000'000, 'G'}, {1'000'000, 'M'}, {1'000, 'K'}};
    for (std::size_t i = 0; i < std::size(Units); ++i) {
        const auto [unit, suffix] = Units[i];
        if (number < unit) {
            continue;
        }
        const float value = static_cast<float>(number) / static_cast<float>(unit);
        // 999,999 rounds to a thousand of its unit: it is written in the next one, "1M" rather than "1000.00K".
        if (i > 0 && std::floor(value) + (Hundredths(value) >= 100.f ? 1.f : 0.f) >= 1000.f) {
            return FormatCurrencyFloat(static_cast<float>(number) / static_cast<float>(Units[i - 1].first)) +
                   Units[i - 1].second;
        }
        return FormatCurrencyFloat(value) + suffix;
    }
    return std::to_string(number);
}

std::string CurrencyFormatHelperExtensions::FormatCurrencyFloat(float value) {
    const float hundredths = Hundredths(value);
    // A fraction that rounds up to the next whole number is that number: 1.999 is "2", not "2.00".
    if (hundredths < 1.f || hundredths >= 100.f) {
        return Numbers::Format(value, "F0");
    }
    // In the player's own decimals: "1,20K" in German.
    return Numbers::Format(value, hundredths <= 10.f ? "F1" : "F2", Locale::Symbols());
}

} // namespace Corvel
