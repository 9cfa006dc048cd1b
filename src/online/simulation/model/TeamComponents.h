#pragma once

#include "online/simulation/model/Types.h"

#include <array>

namespace Corvel::Simulation {

inline constexpr int MaxTeamCount = 6;

/// In a free-for-all every player is a team of one.
struct PlayerTeam {
    int TeamId = 0;
};

struct ZoneTeam {
    int TeamId = 0;
};

struct TeamScores {
    std::array<Fixed, MaxTeamCount> TeamAreas;
};

struct TeamTrailConnectRequest {
    Entity Crosser;
    Entity TrailOwner;
    FixedVector2 HitPosition;
    int EdgeIndex = 0;
};

/// The ground under the player's trail anchor was cut in that frame, so a death that follows is the capturer's kill.
struct TrailAnchorCut {
    Entity Capturer;
    Entity CapturerZone;
    int Tick = 0;
};

struct TeamReviveRequest {
    Entity Victim;
    Entity Killer;
    FixedVector2 HitPosition;
    int EdgeIndex = -1;
};

struct AwaitingTeamRevive {
    Entity Collectible;
    FixedVector2 DeathPosition;
};

/// A grave that a teammate can reach to bring its player back.
struct TeamReviveCollectible {
    Entity DeadPlayer;
    int TeamId = 0;
};

} // namespace Corvel::Simulation
