#pragma once

#include <string>

namespace Corvel {

/// Small text conversions.
class StringUtils {
public:
    /// Empty for 0 and below.
    static std::string IntToRoman(int number);
};

} // namespace Corvel
