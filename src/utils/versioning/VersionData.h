#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace Corvel {

/// A client version: major, minor and patch.
struct VersionData {
    int Major = 0;
    int Minor = 0;
    int Patch = 0;

    static constexpr VersionData Empty() { return {}; }

    /// No part is negative, and not all are zero.
    bool IsValid() const { return Major >= 0 && Minor >= 0 && Patch >= 0 && *this != Empty(); }
    bool IsLessThanOrEqual(const VersionData& other) const { return *this <= other; }
    std::string ToString() const;

    auto operator<=>(const VersionData&) const = default;
};

/// Reads versions written as "1.2.3".
class VersionParser {
public:
    /// Whether the text is a valid version. Three numbers fill `data` even so; anything else empties it.
    static bool TryParse(std::string_view version, VersionData& data);
};

} // namespace Corvel
