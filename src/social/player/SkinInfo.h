#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Corvel {

/// What a profile's avatar id says, as {"s": skin, "o": outfit or null}.
struct SkinInfo {
    std::string skinId;
    /// Empty for none.
    std::string outfitId;

    static std::string ToJson(std::string_view skinId, std::string_view outfitId);
    /// Nothing unless it names a skin. A text that is no JSON object is logged, and taken for a bare skin id.
    static std::optional<SkinInfo> TryGet(std::string_view json);

    bool operator==(const SkinInfo&) const = default;
};

} // namespace Corvel
