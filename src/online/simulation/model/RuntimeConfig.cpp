/*
 * Converts join data and match configurations to and from bytes, and checks a configuration's
 * numbers against fixed limits. Decoding and checking are separate steps: Decode does not call
 * IsPlayable, so a caller has to ask before building a match from the result.
 */
#include "online/simulation/model/RuntimeConfig.h"

#include "online/lockstep/core/Serialization.h"
#include "online/simulation/model/Input.h"
#include "online/simulation/model/TeamComponents.h"

namespace Corvel::Simulation {
namespace {

constexpr int MaxSeconds = 24 * 3600;
constexpr int MaxSpeed = 100;
/// With its border, the largest arena still lies inside the paths grids.
constexpr int MaxArenaSize = 110;
constexpr int MaxArenaSegments = 1024;

bool IsWithin(Fixed value, Fixed low, Fixed high) {
    return value >= low && value <= high;
}

} // namespace

Lockstep::Bytes RuntimePlayer::Encode() const {
    return Lockstep::ToBytes(*this);
}

std::optional<RuntimePlayer> RuntimePlayer::Decode(Lockstep::ByteView bytes) {
    return Lockstep::FromBytes<RuntimePlayer>(bytes);
}

bool RuntimeConfig::IsPlayable() const {
    // MaxPlayers counts the bots too, so 6 players with 6 bots pass and 6 with 7 fail.
    const bool hasPlayers = IsWithin(MaxPlayers, 1, Input::MaxCount) && std::ssize(Bots) <= MaxPlayers;
    const bool hasTeams = TeamBattleTeamCount <= MaxTeamCount && TeamBattlePlayersPerTeam <= Input::MaxCount;
    const bool hasTimes = IsWithin(MatchTimeSeconds, 0, MaxSeconds) && RespawnTimeSeconds <= MaxSeconds;
    const bool hasSpeeds = IsWithin(PlayerMoveSpeed, 0, MaxSpeed) && IsWithin(SpeedIncreaseOnKill, 0, MaxSpeed) &&
                           IsWithin(MaxPlayerSpeed, 0, MaxSpeed);
    // The raw number becomes a Fixed before the comparison, so the limit is in arena units. Zero
    // passes, as it leaves the size to the arena.
    const bool hasArena =
        IsWithin(Fixed::FromRaw(ArenaSizeRaw), 0, MaxArenaSize) && ArenaSegmentCount <= MaxArenaSegments;
    // An enum can hold a number beyond its named values, so a mode above TeamBattle is refused.
    return GameMode <= MultiplayerGameMode::TeamBattle && hasPlayers && hasTeams && hasTimes && hasSpeeds && hasArena;
}

Lockstep::Bytes RuntimeConfig::Encode() const {
    return Lockstep::ToBytes(*this);
}

std::optional<RuntimeConfig> RuntimeConfig::Decode(Lockstep::ByteView bytes) {
    return Lockstep::FromBytes<RuntimeConfig>(bytes);
}

} // namespace Corvel::Simulation
