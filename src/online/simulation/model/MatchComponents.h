#pragma once

// The singletons of a match.

#include "online/simulation/model/Types.h"

namespace Corvel::Simulation {

struct Countdown {
    int CountdownStartTick = 0;
    int MatchStartTick = 0;
    int LastAnnouncedSecond = -1;
    int Seconds = 0;
};

/// Exists from the end of the countdown to the end of the match.
struct MatchTimer {
    int ElapsedTicks = 0;
    int TotalTicks = 0;
};

/// The ticks really played. It outlives the timer, which an early win winds forward.
struct MatchRealDuration {
    int Ticks = 0;
};

struct MatchPaused {
    int PausedAtTick = 0;
};

struct LeaderboardEntry {
    FixedString64 Name;
    FixedString32 SkinId;
    FixedString32 OutfitId;
    /// Percent of the arena.
    Fixed Area;
    int Kills = 0;
    int Deaths = 0;
    /// None for a player who has left.
    Entity PlayerEntity;
    /// The team played for, kept once the player has left; -1 before one was dealt.
    int TeamId = -1;
};

struct Leaderboard {
    FrameList<LeaderboardEntry> Entries;
};

struct SimulationCheats {
    bool AreBotsFrozen = false;
    bool IsLocalPlayerFrozen = false;
    /// Replaces the respawn delay when above zero.
    Fixed CheatRespawnTime;
};

struct CheatControlledByPlayer {
    PlayerSlot PlayerRef;
    Entity ControlledEntity;
    Entity OriginalPlayerEntity;
};

} // namespace Corvel::Simulation
