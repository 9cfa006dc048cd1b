#pragma once

#include "engine/data/DateTime.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvel::Sdk {

/// Small conversions that the SDK's modules and the game share.
class Extensions {
public:
    using Query = std::vector<std::pair<std::string, std::string>>;

    /// "2027-01-04T10:00:00.000Z". The date is written as it is, not converted to UTC.
    static std::string ToIsoFormat(DateTime date);
    /// The first letter in capitals, as the current language writes it.
    static std::string Capitalize(std::string text);
    /// Lower case, with underscores for spaces.
    static std::string FormatKeyName(std::string_view key);
    /// In upper-case hexadecimal.
    static std::string ToSha1(std::string_view text);
    /// Never cuts a character in two.
    static std::string TruncateToBytes(std::string_view text, std::size_t maxBytes);
    static int ByteToMegaByte(double bytes);
    /// "?a=1&b=2", with the values escaped.
    static std::string ToQueryString(const Query& pairs);
};

} // namespace Corvel::Sdk
