/*
 * Writes Roman numerals greedily, taking the largest value that still fits.
 */
#include "utils/formatting/StringUtils.h"

#include <utility>

namespace Corvel {

std::string StringUtils::IntToRoman(int number) {
    // The order must stay descending, with the subtractive pairs included: 1994 becomes M, CM, XC,
    // IV. From 4000 on, M simply repeats.
    static constexpr std::pair<int, const char*> Numerals[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"},
    };
    std::string text;
    for (const auto& [value, symbol] : Numerals) {
        for (; number >= value; number -= value) {
            text += symbol;
        }
    }
    return text;
}

} // namespace Corvel
