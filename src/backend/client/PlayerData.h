#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Corvel {

/// What the backend tells anybody about a player.
// TODO(backend/client): the other fields, and reading it from the wire
struct PlayerData {
    std::string Id;
    /// Absent while a leaderboard's row has not been loaded.
    std::optional<std::string> DisplayName;
    std::string AvatarId;
    std::int64_t Points = 0;
    /// From 1.
    int PositionInRanking = 0;
};

} // namespace Corvel
