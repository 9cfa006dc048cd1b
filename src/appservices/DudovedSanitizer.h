#pragma once

#include <string>
#include <string_view>

namespace Corvel {

/// Pays gems for the ids of a retired family of rewards, which old and remote data still name.
class DudovedSanitizer {
public:
    static std::string SanitizeDudoVedTapId(std::string_view tapId) {
        return std::string(tapId.starts_with("sk_") ? "ge_01" : tapId);
    }
};

} // namespace Corvel
