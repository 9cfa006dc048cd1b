#pragma once

#include <cstdint>
#include <string_view>

namespace Corvel {

/// What identifies this build of the game.
struct BuildInfo {
    static constexpr std::uint32_t Number = 511;
    static constexpr std::string_view ApplicationId = "com.quorvin.corvel";
};

} // namespace Corvel
