/*
 * Carries the chapter's points between the player's currency and the tracked leaderboard. An
 * upload caps the gain, submits it, copies the service's score into the currency, then fetches the
 * board and resyncs; a download waits out its delay and does only the fetch and the resync. Both
 * end in ResyncFromLeaderboard, which raises the update event. The board has to be registered by
 * InitializeLeaderboard first, because GetLeaderboardData returns null until then and the rank
 * reads as -1.
 */
#include "meta/chapters/ChaptersController.h"

#include "backend/services/game/GrpcCorvelLeaderboardsClient.h"
#include "core/logging/VandorLogger.h"
#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "engine/runtime/Log.h"
#include "meta/chapters/ChaptersV1Config.h"
#include "social/leaderboards/LeaderboardService.h"
#include "social/session/NakamaErrorReporting.h"
#include "social/session/NakamaService.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Corvel {

namespace {

const std::string BoardId(ChaptersController::Chapter1LeaderboardKey);
const std::string BoardStorageKey(ChaptersController::Chapter1LdbStorageKey);

// A missing service counts as not production, so the score cap in UploadScoreUpdate stays off
// until the service is there to say otherwise.
bool IsProduction() {
    const auto nakama = ServiceController::TryGet<NakamaService>();
    return nakama && nakama->EnvironmentType() == Backend::NakamaEnvironment::Production;
}

} // namespace

void ChaptersController::InitializeLeaderboard(bool /*appLaunch*/, bool download) {
    // Repeated calls do nothing once the board is tracked. When the service is absent the flag
    // stays false, so a later call can still do the setup.
    if (_leaderboardInitialized || !_leaderboardService.TryGet()) {
        return;
    }
    _leaderboardService->AddLeaderboardToTrack(BoardId, BoardStorageKey, AutoRefreshDelay, /*initScore=*/false);
    _leaderboardInitialized = true;
    if (download) {
        ReadLeaderboardAsync(0.f).Forget();
    }
}

void ChaptersController::DownloadLeaderboard(float delay) {
    ReadLeaderboardAsync(delay).Forget();
}

// Upper limit of one match: every paint and kill milestone reached, with the multiplier applied.
// With the default config that is 5 + 5 = 10 milestones, times the tap's quantity, times
// RvMultiplier.
int ChaptersController::MaxScorePerGame() {
    const ChaptersV1Config& config = Config();
    const auto milestones = static_cast<int>(config.GamePaintRequirement.size() + config.GameKillRequirement.size());
    return milestones * MilestoneTap.Quantity * RvMultiplier;
}

void ChaptersController::UploadScoreUpdate(int delta) {
    if (delta > MaxScorePerGame() && IsProduction()) {
        VandorLogger::LogException(
            std::runtime_error(fmt::format("Suspicious Chapter score gain ({}) detected", delta)),
            LogCategory::General);
        // The gain is cut down to the limit rather than dropped, so the player still gets a full
        // match's worth. Outside production a large gain goes through unchanged.
        delta = MaxScorePerGame();
    }
    WriteLeaderboardAsync(delta).Forget();
}

// True means the error was a network one and has been reported, so the caller carries on; false
// tells the caller to rethrow.
bool ChaptersController::TolerateLeaderboardError(std::string_view what, std::exception_ptr error) const {
    if (!NakamaErrorReporting::IsTransientOrNetworkError(error)) {
        return false;
    }
    // Offline, which is ordinary play, the board's service says so once, however often the board is asked.
    _leaderboardService->ReportOutOfReach(fmt::format("{}{}", what, Log::Describe(error)), LogCategory::Multiplayer);
    return true;
}

Task<> ChaptersController::FetchLeaderboardAsync(CancellationToken token) {
    // The exception is kept and judged after the handler, so an error that is not tolerated leaves
    // the coroutine with its original type.
    std::exception_ptr failure;
    try {
        co_await _leaderboardService->GetLeaderboardData(BoardId, token, Config().LeaderboardsTopEntries,
                                                         Config().LeaderboardsTopEntries, 0);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (failure && !TolerateLeaderboardError("Chapter GetLeaderboardData error: ", failure)) {
        std::rethrow_exception(failure);
    }
}

Task<> ChaptersController::ReadLeaderboardAsync(float delay) {
    const CancellationToken token = LifetimeToken();
    if (delay > 0.f) {
        co_await Delay(delay, token);
    }
    co_await FetchLeaderboardAsync(token);
    // The controller may have been disposed during the delay or the fetch, so its state is touched
    // only after this check.
    if (!IsDisposed()) {
        ResyncFromLeaderboard();
    }
}

Task<> ChaptersController::WriteLeaderboardAsync(int scoreDelta) {
    const CancellationToken token = LifetimeToken();
    std::exception_ptr failure;
    try {
        co_await _leaderboardService->SubmitScore(BoardId, token, scoreDelta);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (failure && !TolerateLeaderboardError("Chapter SubmitScore error: ", failure)) {
        std::rethrow_exception(failure);
    }
    if (IsDisposed()) {
        co_return;
    }
    // Runs after a tolerated failure too, and then takes whatever score the service holds at that
    // moment. The currency is overwritten, not added to, so the submitted gain is not counted
    // twice.
    CurrenciesController::SetCurrency(Currency::PNT_CHPT_1, _leaderboardService->GetCurrentScore(BoardId),
                                      /*broadcast=*/false);
    co_await FetchLeaderboardAsync(token);
    if (!IsDisposed()) {
        ResyncFromLeaderboard();
    }
}

void ChaptersController::ResyncFromLeaderboard() {
    CurrenciesController::SetCurrency(Currency::PNT_CHPT_1, _leaderboardService->GetCurrentScore(BoardId),
                                      /*broadcast=*/false);
    const int rank = WorldRank();
    MarkRankedIfNeeded(rank);
    OnLeaderboardsUpdated.Raise(StadiumPoints(), rank);
}

int ChaptersController::WorldRank() const {
    const Backend::LeaderboardData* world = GetLeaderboardData(LeaderboardTab::World);
    if (!world || !world->Player) {
        return -1;
    }
    return world->Player->PositionInRanking;
}

const Backend::LeaderboardData* ChaptersController::GetLeaderboardData(LeaderboardTab tab) const {
    // Checked before the null returns, so an invalid tab throws even while the board is not yet
    // tracked.
    if (tab != LeaderboardTab::Friends && tab != LeaderboardTab::Country && tab != LeaderboardTab::World) {
        throw std::out_of_range("tab");
    }
    if (!_leaderboardInitialized || !_leaderboardService.TryGet()) {
        return nullptr;
    }
    const LeaderboardInstanceData* board = _leaderboardService->GetTrackedLeaderboard(BoardId);
    if (!board || !board->Leaderboards) {
        return nullptr;
    }
    const auto& boards = *board->Leaderboards;
    const std::optional<Backend::LeaderboardData>& chosen = tab == LeaderboardTab::World     ? boards.Global
                                                            : tab == LeaderboardTab::Country ? boards.Country
                                                                                             : boards.Friends;
    // Points into the tracked board's own data, so use it at once instead of keeping it across a
    // refresh.
    return chosen ? &*chosen : nullptr;
}

// A one-way flag: the first positive rank sets it and nothing here clears it. The -1 of a missing
// rank does not count.
void ChaptersController::MarkRankedIfNeeded(int worldRank) {
    if (worldRank > 0 && !VandorStorage::GetBool(LeaderboardRankedKey)) {
        VandorStorage::SetBool(LeaderboardRankedKey, true);
    }
}

} // namespace Corvel
