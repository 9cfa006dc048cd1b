#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Corvel {

/// Bytes, held in strings, as text.
class Encoding {
public:
    static std::string ToHex(std::string_view bytes, bool upperCase = false);
    static std::string ToBase64(std::string_view bytes);
    /// With "-" and "_", and without padding.
    static std::string ToBase64Url(std::string_view bytes);
    /// Reads either alphabet, padded or not, skipping white space.
    static std::optional<std::string> TryFromBase64(std::string_view text);
};

} // namespace Corvel
