#include "economy/display/CurrencyFormatHelperExtensions.h"

#include "engine/data/Numbers.h"
#include "engine/math/Scalar.h"
#include "engine/platform/Locale.h"
#include "engine/text/NumberText.h"

#include <cmath>

namespace Corvel {
namespace {

/// A value's hundredths above its whole part, rounded; 100 when the rounding reaches the next whole number.
float Hundredths(float value) {
    return Math::Round((value - std::floor(value)) * 100.f);
}

} // namespace

std::string CurrencyFormatHelperExtensions::FormatCurrencyNumber(int number) {
    constexpr int Thousand = 1000;
    if (number < Thousand) {
        return std::to_string(number);
    }
    // In the language's own short words and decimals, "1.50K", "1,5 тыс.", "1.5 ألف", with the digits that the
    // shortened part calls for: 999,999 rounds to "1M" rather than "1000K".
    return NumberText::Compact(number, [](double shown) {
        const float hundredths = Hundredths(static_cast<float>(shown));
        return hundredths < 1.f || hundredths >= 100.f ? 0 : hundredths <= 10.f ? 1 : 2;
    });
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
