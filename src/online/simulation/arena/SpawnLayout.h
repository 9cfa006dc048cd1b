/*
 * Hand-placed spawn points together with the key that matches them to a game mode, player count
 * and group count. A layout stores only its mode and groups and derives the counts on request, so
 * the key follows any edit of the groups. Lookups by group and slot answer with nothing when out
 * of range.
 */
#pragma once

#include "online/simulation/model/Types.h"

#include <optional>

namespace Corvel::Simulation {

/// The shape of match that a layout was designed for.
struct SpawnLayoutKey {
    MultiplayerGameMode Mode = MultiplayerGameMode::PaintBrawl;
    int PlayerCount = 0;
    int GroupCount = 0;

    friend bool operator==(const SpawnLayoutKey&, const SpawnLayoutKey&) = default;
};

inline std::string LoggedAs(const SpawnLayoutKey& key) {
    return fmt::format("({}, {}p, {} groups)", key.Mode, key.PlayerCount, key.GroupCount);
}

/// Starting points placed by hand, one list for each team.
struct SpawnLayout {
    MultiplayerGameMode Mode = MultiplayerGameMode::PaintBrawl;
    std::vector<PointList> Groups;

    // Two groups of 3 give 6 players in 2 groups. Groups of 2 and 4 give the same key, since the
    // split between groups is not part of it.
    SpawnLayoutKey Key() const {
        SpawnLayoutKey key{Mode, 0, static_cast<int>(Groups.size())};
        for (const PointList& group : Groups) {
            key.PlayerCount += static_cast<int>(group.size());
        }
        return key;
    }

    std::optional<FixedVector2> TryGetPoint(int group, int slot) const {
        // A negative index becomes a huge unsigned value, so the upper bound check rejects it as
        // well.
        const auto groupIndex = static_cast<std::size_t>(group);
        const auto slotIndex = static_cast<std::size_t>(slot);
        if (groupIndex >= Groups.size() || slotIndex >= Groups[groupIndex].size()) {
            return std::nullopt;
        }
        return Groups[groupIndex][slotIndex];
    }
};

} // namespace Corvel::Simulation
