#pragma once

#include <string_view>

namespace Corvel {

/// A side of the team arena: the local player's, or the other.
enum class Team : int { Player = 0, Enemy = 1 };

/// The colour that a side plays in.
enum class TeamColor : int { Blue = 0, Red = 1 };

constexpr TeamColor OppositeOf(TeamColor color) {
    return color == TeamColor::Red ? TeamColor::Blue : TeamColor::Red;
}

constexpr std::string_view NameOf(TeamColor color) {
    return color == TeamColor::Red ? "Red" : "Blue";
}

} // namespace Corvel
