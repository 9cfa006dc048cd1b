#pragma once

#include <string>

namespace Corvel {

/// Rewards and prices in their short form.
class CurrencyFormatHelperExtensions {
public:
    /// "999", "1.1K", "1.50K", "2M", "2.15B", in the language's short words; 999,999 is "1M".
    static std::string FormatCurrencyNumber(int number);
    /// With no decimals, one or two, the more the further it is above a whole number; none when it rounds up to the
    /// next one.
    static std::string FormatCurrencyFloat(float value);
};

} // namespace Corvel
