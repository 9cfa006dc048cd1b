#pragma once

#include "online/simulation/Frame.h"

namespace Corvel::Simulation {

/// How far from the wall a candidate lies, in radii of a spawn zone: under 1, up to 2.5, or more.
enum class RespawnBand : std::uint8_t { Edge, Middle, Inner };

struct RespawnCandidate {
    FixedVector2 Position;
    RespawnBand Band = RespawnBand::Middle;
};

using RespawnCandidateField = std::vector<RespawnCandidate>;

namespace RespawnSearch {

/// About 128 points, evenly spread over the arena.
RespawnCandidateField BuildField(const ArenaConfig& arena, Fixed zoneRadius);
/// The candidate that best keeps clear of players, trails and territory; nothing when none will do.
std::optional<FixedVector2> TryPickRespawnPoint(Frame& frame, const RespawnCandidateField& field);

} // namespace RespawnSearch
} // namespace Corvel::Simulation
