/*
 * Keeps team membership, zone ownership and the score in step, and ends the match on territory.
 * Players get a PlayerTeam, their current zones are tagged with it, the areas of tagged zones are
 * summed into the TeamScores singleton, and the win check reads that sum. Scoring and the win
 * check both wait for a verified frame with a ZoneUpdated mark.
 */
#include "online/simulation/teams/TeamSystems.h"

#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/teams/TeamUtils.h"
#include "online/simulation/zones/ZoneCommit.h"

namespace Corvel::Simulation {
namespace {

// Only players without a team are touched, so repeated calls do no harm. One whose seat cannot be
// resolved yet stays without a team and is tried again on the next update.
void AssignTeams(Frame& frame) {
    for (const Entity player : frame.Filter<PlayerId>(Without<PlayerTeam>{})) {
        if (!TeamUtils::UsesTeamRules(frame)) {
            frame.Set(player, PlayerTeam{frame.Get<PlayerId>(player).Value});
        } else if (const auto seat = TeamUtils::TryResolveSeat(frame, player)) {
            frame.Set(player, PlayerTeam{seat->TeamId});
        }
    }
}

bool HasVerifiedZoneChange(const Frame& frame) {
    return frame.IsVerified() && frame.ExistsAny<ZoneUpdated>();
}

} // namespace

void TeamBattlePlayerInitSystem::OnInit(Frame& frame) {
    AssignTeams(frame);
}

void TeamBattlePlayerInitSystem::Update(Frame& frame) {
    // For those who joined during a pause, when the signal did not get here.
    AssignTeams(frame);
}

void TeamBattlePlayerInitSystem::OnPlayerAdded(Frame& frame, PlayerSlot) {
    AssignTeams(frame);
}

void TeamZoneTagSystem::Update(Frame& frame) {
    // Repeated on each update because a player's zone can change, as when MergeTeamTrailSystem
    // hands him a teammate's.
    for (const Entity player : frame.Filter<PlayerTeam, PlayerOwnedEntities>()) {
        frame.Set(EntityHelpers::ZoneOf(frame, player), ZoneTeam{frame.Get<PlayerTeam>(player).TeamId});
    }
}

void TeamScoringSystem::Update(Frame& frame) {
    if (!HasVerifiedZoneChange(frame)) {
        return;
    }
    // The sums start from zero each time, so lost or destroyed ground drops out by itself.
    TeamScores scores;
    for (const Entity zone : frame.Filter<ZoneTeam, ZoneArea>(Without<Destroyed>{})) {
        // A negative id becomes a huge index here and fails the bounds check along with ids that
        // are too high.
        if (const auto team = static_cast<std::size_t>(frame.Get<ZoneTeam>(zone).TeamId);
            team < scores.TeamAreas.size()) {
            scores.TeamAreas[team] += frame.Get<ZoneArea>(zone).Value;
        }
    }
    frame.GetOrAddSingleton<TeamScores>() = scores;
}

void TeamWinConditionSystem::Update(Frame& frame) {
    auto* timer = frame.TryGetSingleton<MatchTimer>();
    const auto* scores = frame.TryGetSingleton<TeamScores>();
    if (timer && scores && HasVerifiedZoneChange(frame) &&
        std::ranges::max(scores->TeamAreas) >=
            ZoneUtils::GetZoneArea(frame, frame.Config().TeamBattleWinTerritoryPercent)) {
        // The match ends by running out its clock, not by a signal from here.
        timer->ElapsedTicks = timer->TotalTicks;
    }
}

void TeamWinConditionSystem::OnMatchFinished(Frame& frame) {
    if (const auto* scores = frame.TryGetSingleton<TeamScores>()) {
        // On a tie the lowest team index wins, as max_element returns the first maximum.
        const auto winner = std::ranges::max_element(scores->TeamAreas) - scores->TeamAreas.begin();
        frame.Emit(EventOnTeamWon{static_cast<int>(winner)});
    }
}

} // namespace Corvel::Simulation
