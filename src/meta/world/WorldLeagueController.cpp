/*
 * Counts crowns in the local data model and treats the leaderboard as a copy that has to catch up.
 * Crowns are granted locally first, then a sync posts the difference, so whatever one attempt
 * fails to send is covered by the next, be it at startup, after authentication or after a game.
 * Enrolment needs both a completed world and a revealed league, and it also decides which
 * difficulty track is made active.
 */
#include "meta/world/WorldLeagueController.h"

#include "core/services/ServiceController.h"
#include "features/FeatureManager.h"
#include "gameplay/bots/controllers/DifficultyTuningBotsController.h"
#include "gameplay/bots/tuning/DifficultyTuningSystemController.h"
#include "meta/world/WorldDataModel.h"
#include "meta/world/WorldEventBus.h"
#include "meta/world/WorldLeagueConfig.h"
#include "meta/world/WorldLeagueDataModel.h"
#include "sdk/analytics/TrackingHelper.h"
#include "social/leaderboards/LeaderboardService.h"
#include "social/session/NakamaErrorReporting.h"
#include "social/session/NakamaService.h"

#include <fmt/format.h>

#include <exception>

namespace Corvel {
namespace {

const std::string BoardId(WorldLeagueController::LeaderboardConfigId);
constexpr const char* BoardStorageKey = "world_league";
constexpr int BoardCooldownSeconds = 86'400;

} // namespace

void WorldLeagueController::OnServiceInitialize() {
    _leaderboards->AddLeaderboardToTrack(BoardId, BoardStorageKey, BoardCooldownSeconds, /*initScore=*/false);
    ServiceController::Get<NakamaService>()->OnUserAuthenticated.Subscribe(
        this, [this](bool) { SyncLeaderboardAsync().Forget(); });
    // The session may be ready before the subscription exists; if it is not, this call returns
    // without effect and authentication triggers the next.
    SyncLeaderboardAsync().Forget();
}

bool WorldLeagueController::UserEnrolled() {
    return WorldLeagueDataModel::Instance().IsRevealed() && WorldDataModel::Instance().IsInWorldCompletedMode();
}

// The feature switch gates only the introduction: a player who is already enrolled stays so when
// it is turned off.
bool WorldLeagueController::IsIntroductionDue() {
    return WorldDataModel::Instance().IsInWorldCompletedMode() && !UserEnrolled() &&
           FeatureManager::Configuration().WorldLeague.IsEnabled();
}

void WorldLeagueController::Enroll() {
    // This comes first because UserEnrolled reads it, and the track activation below would
    // otherwise pick the ordinary world track.
    WorldLeagueDataModel::Instance().SetRevealed();
    TrackingHelper::TrackShow("world_league_intro");
    TryActivateForWorldMode();
    DifficultyTuningBotsController::PrepareForContextSwap();
    ServiceController::Get<WorldEventBus>()->ArenaChanged.Raise();
    DifficultyTuningBotsController::OnCountryLevelResolved();
}

int WorldLeagueController::CrownCount() const {
    return WorldLeagueDataModel::Instance().Crowns();
}

int WorldLeagueController::WorldRank() const {
    const LeaderboardInstanceData* board = _leaderboards->GetTrackedLeaderboard(BoardId);
    // Any link can be missing, for example before the board was fetched, and the player then
    // counts as unranked.
    if (!board || !board->Leaderboards || !board->Leaderboards->Global || !board->Leaderboards->Global->Player) {
        return Unranked;
    }
    return board->Leaderboards->Global->Player->PositionInRanking;
}

void WorldLeagueController::AddCrowns(int crowns) {
    GrantCrowns(crowns);
    SyncLeaderboardAsync().Forget();
}

void WorldLeagueController::RecordGame(int crowns) {
    // Both values are taken before the grant, so the report can tell the change: 4 crowns before
    // and 5 after are reported as 1.
    const int previousCrowns = CrownCount();
    const int previousRank = WorldRank();
    if (crowns > 0) {
        GrantCrowns(crowns);
    }
    ReportGameAsync(previousCrowns, previousRank).Forget();
}

void WorldLeagueController::GrantCrowns(int crowns) {
    WorldLeagueDataModel::Instance().SetCrowns(CrownCount() + crowns);
    // The tuning is told after the count has changed, as the track's level is the crown count plus
    // one: the fifth crown leads to level 6.
    if (const auto tuning = ServiceController::TryGet<DifficultyTuningSystemController>()) {
        tuning->NotifyLevelCompleted(DtsProgressionTrack::WorldLeague);
    }
    OnLeaderboardsUpdated.Raise(CrownCount(), WorldRank());
}

Task<> WorldLeagueController::ReportGameAsync(int previousCrowns, int previousRank) {
    // Errors while posting or fetching are caught inside the sync, so the game is still reported,
    // with the last known rank.
    co_await SyncLeaderboardAsync();
    // The league has a single board, so there is no rank within a country.
    TrackingHelper::TrackWorldLeagueGame(CrownCount() - previousCrowns, previousRank, WorldRank(), Unranked, Unranked);
}

Task<> WorldLeagueController::SyncLeaderboardAsync() {
    if (!ServiceController::Get<NakamaService>()->IsReady() || CrownCount() == 0) {
        co_return;
    }
    const CancellationToken token = LifetimeToken();
    // The permit is held until the sync ends. Two syncs measuring the same gap at once would each
    // post it, and the board would count it twice.
    const auto permit = co_await _syncGate.Acquire(token);
    try {
        // A submission adds to the board's score, which an empty one finds out.
        if (!_leaderboards->IsScoreInitialized(BoardId) &&
            co_await _leaderboards->SubmitScore(BoardId, token, 0) != ScoreSubmission::Sent) {
            // Without the board's own score the gap cannot be measured, so nothing is posted until
            // a later sync.
            co_return;
        }
        // With 7 crowns here and 5 on the board, 2 are sent; a board that is level or ahead gets
        // nothing, but the rank is fetched either way.
        if (const int missing = CrownCount() - _leaderboards->GetCurrentScore(BoardId); missing > 0) {
            co_await _leaderboards->SubmitScore(BoardId, token, missing);
        }
        co_await _leaderboards->GetLeaderboardData(BoardId, token);
        OnLeaderboardsUpdated.Raise(CrownCount(), WorldRank());
    } catch (const std::exception& error) {
        NakamaErrorReporting::Report(fmt::format("The world league's rank is not up to date: {}", error.what()),
                                     std::current_exception(), LogCategory::World);
    }
}

void WorldLeagueController::TryActivateForWorldMode() const {
    using enum DtsProgressionTrack;
    const auto tuning = ServiceController::TryGet<DifficultyTuningSystemController>();
    if (!tuning) {
        return;
    }
    // Registered only if not found, so repeated calls do not add the track again.
    if (UserEnrolled() && !tuning->FindTrack(WorldLeague)) {
        const auto& feature = FeatureManager::Configuration().WorldLeague;
        tuning->RegisterTrack({.Track = WorldLeague,
                               .IsFeatureFlagEnabled = feature.IsEnabled(),
                               .LevelSource = [] { return WorldLeagueDataModel::Instance().Crowns() + 1; },
                               .ConfigJson = feature.Config().ConfigJson.Text,
                               .GameplayMechanicsJson = feature.Config().GameplayMechanicsJson.Text,
                               .RegenerateShapePerAttempt = false});
    }
    const DtsProgressionTrack track = UserEnrolled() && tuning->IsTrackContextActive(WorldLeague) ? WorldLeague : World;
    // The league falls back to the world track when its context is inactive; if that one is
    // inactive too, the active track is left as it was.
    if (tuning->IsTrackContextActive(track)) {
        tuning->SetActiveTrack(track);
    }
}

} // namespace Corvel
