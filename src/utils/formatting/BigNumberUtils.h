#pragma once

#include "utils/formatting/SuperNumber.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Corvel {

/// Balances in their short form.
class BigNumberUtils {
public:
    /// "999", "1.5K", "1M".
    static std::string ToLine(std::int64_t value, std::string_view format = "0.##") {
        return SuperNumber::ConvertToSuperNumber(static_cast<double>(value)).ToLine(format);
    }
};

} // namespace Corvel
