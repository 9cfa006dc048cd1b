#include "social/leaderboards/LeaderboardService.h"

#include "backend/services/CorvelLeaderboardsService.h"
#include "backend/services/CorvelNakamaPackage.h"
#include "core/logging/VandorLogger.h"
#include "core/storage/VandorStorage.h"
#include "core/time/ITimeController.h"
#include "engine/async/Waits.h"
#include "engine/runtime/Log.h"
#include "social/session/NakamaErrorReporting.h"
#include "social/session/NakamaFeaturesService.h"
#include "social/session/NakamaService.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace Corvel {
namespace {

using Backend::CorvelLeaderboardSyncResult;

constexpr const char* ScorePrefix = "score_";
constexpr const char* LastSeenScorePrefix = "last_seen_";

Backend::CorvelLeaderboardWindows TopRows(int world, int country, int friends) {
    using Rows = Backend::LeaderboardNumScores;
    return {Rows{world}, Rows{country}, Rows{friends}};
}

Backend::CorvelLeaderboardWindows NoRows() {
    return TopRows(0, 0, 0);
}

std::invalid_argument NoInstance(const std::string& configId) {
    return std::invalid_argument(fmt::format("No instance with ID {} found.", configId));
}

const Backend::LeaderboardData* WorldView(const CorvelLeaderboardSyncResult& result) {
    const auto& instance = result.InstanceData;
    return instance && instance->Leaderboards && instance->Leaderboards->Global ? &*instance->Leaderboards->Global
                                                                                : nullptr;
}

std::optional<std::int64_t> OwnPoints(const CorvelLeaderboardSyncResult& result) {
    const Backend::LeaderboardData* world = WorldView(result);
    return world && world->Player ? std::optional(world->Player->Points) : std::nullopt;
}

int ToScore(std::int64_t points) {
    return static_cast<int>(
        std::clamp<std::int64_t>(points, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// For a handler: lets only trouble with the network stay caught, and answers what it was.
std::string AbsorbNetworkTrouble(const CancellationToken& token) {
    const std::exception_ptr thrown = std::current_exception();
    token.ThrowIfCancelled();
    if (!NakamaErrorReporting::IsTransientOrNetworkError(thrown)) {
        std::rethrow_exception(thrown);
    }
    return Log::Describe(thrown);
}

} // namespace

void LeaderboardService::OnServiceInitialize() {
    _client = Backend::CorvelNakamaPackage::TryGet<Backend::CorvelLeaderboardsService>();
    if (!_client) {
        VandorLogger::LogError(
            "[LeaderboardService] Failed to get Nakama leaderboards service. Leaderboards will not refresh.");
    }
}

void LeaderboardService::AddLeaderboardToTrack(const std::string& configId, const std::string& storageKey,
                                               int refreshSeconds, bool initScore) {
    const LeaderboardInstanceData board{
        .ScoreKey = ScorePrefix + storageKey,
        .LastSeenScoreKey = LastSeenScorePrefix + storageKey,
        .ForceRefreshCooldownSeconds = refreshSeconds,
    };
    if (!_leaderboards.try_emplace(configId, board).second) {
        VandorLogger::LogWarning(
            fmt::format("Attempted to track leaderboard with config ID {} that is already being tracked", configId));
    } else if (initScore) {
        InitializeScoreOnceSignedIn(configId, LifetimeToken()).Forget();
    }
}

const LeaderboardInstanceData* LeaderboardService::GetTrackedLeaderboard(const std::string& configId) const {
    const auto found = _leaderboards.find(configId);
    return found == _leaderboards.end() ? nullptr : &found->second;
}

int LeaderboardService::GetCurrentScore(const std::string& configId) const {
    const LeaderboardInstanceData* board = GetTrackedLeaderboard(configId);
    return board ? VandorStorage::GetInt(board->ScoreKey) : 0;
}

void LeaderboardService::SetCurrentScore(const std::string& configId, int score) {
    if (const LeaderboardInstanceData* board = GetTrackedLeaderboard(configId)) {
        VandorStorage::SetInt(board->ScoreKey, score);
    } else {
        VandorLogger::LogError("Attempted to set current score for untracked leaderboard with config ID " + configId);
    }
}

int LeaderboardService::GetLastSeenScore(const std::string& configId) const {
    const LeaderboardInstanceData* board = GetTrackedLeaderboard(configId);
    return board ? VandorStorage::GetInt(board->LastSeenScoreKey) : 0;
}

void LeaderboardService::SetLastSeenScore(const std::string& configId, int score) {
    if (const LeaderboardInstanceData* board = GetTrackedLeaderboard(configId)) {
        VandorStorage::SetInt(board->LastSeenScoreKey, score);
    } else {
        VandorLogger::LogError("Attempted to set last seen score for untracked leaderboard with config ID " + configId);
    }
}

bool LeaderboardService::IsScoreInitialized(const std::string& configId) const {
    const LeaderboardInstanceData* board = GetTrackedLeaderboard(configId);
    return board && board->IsScoreInitialized;
}

void LeaderboardService::SetLeaderboardDirty(const std::string& configId) {
    if (_leaderboards.contains(configId)) {
        RequireTracked(configId).IsDirty = true;
    }
}

Task<bool> LeaderboardService::SubmitScore(std::string configId, CancellationToken token, int earnedPoints) {
    try {
        const auto permit = co_await _submitGate.Acquire(token);
        co_await ResolveInstanceAsync(configId, token);
        if (!IsScoreInitialized(configId)) {
            co_await InitializeScore(configId, token);
        }
        if (!IsScoreInitialized(configId)) {
            VandorLogger::LogWarning(
                fmt::format("Score init failed for leaderboard {}, dropping {} points", configId, earnedPoints));
            co_return false;
        }
        co_await PostScoreAsync(configId, earnedPoints, token);
        co_return true;
    } catch (...) {
        VandorLogger::LogWarning(fmt::format("Submit failed for leaderboard {}, dropping {} points: {}", configId,
                                             earnedPoints, AbsorbNetworkTrouble(token)));
        co_return false;
    }
}

Task<const LeaderboardInstanceData*> LeaderboardService::GetLeaderboardData(std::string configId,
                                                                            CancellationToken token, int worldTopLimit,
                                                                            int countryTopLimit, int friendsTopLimit) {
    const LeaderboardInstanceData& board = RequireTracked(configId);
    if (board.NeedRefresh(Now())) {
        co_await FetchLeaderboardData(configId, TopRows(worldTopLimit, countryTopLimit, friendsTopLimit), token);
    }
    co_return &board;
}

Task<bool> LeaderboardService::CheckLeaderboardsAvailable(std::string configId, CancellationToken token) {
    co_await _features->WaitUntilFeatureConfigsReadyAsync(token);
    co_return _features->GetLeaderboardInstanceId(configId).has_value();
}

LeaderboardInstanceData& LeaderboardService::RequireTracked(const std::string& configId) {
    const auto found = _leaderboards.find(configId);
    if (found == _leaderboards.end()) {
        throw std::invalid_argument(fmt::format("Leaderboard with ID {} is not being tracked.", configId));
    }
    return found->second;
}

Task<> LeaderboardService::ResolveInstanceAsync(std::string configId, CancellationToken token) {
    LeaderboardInstanceData& board = RequireTracked(configId);
    if (!co_await CheckLeaderboardsAvailable(configId, token)) {
        throw NoInstance(configId);
    }
    board.LeaderboardInstanceId = *_features->GetLeaderboardInstanceId(configId);
}

Task<CorvelLeaderboardSyncResult> LeaderboardService::SyncAsync(std::string configId, std::int64_t score,
                                                                Backend::CorvelLeaderboardWindows windows,
                                                                CancellationToken token) {
    if (!_client || !_nakamaService->IsReady()) {
        throw NakamaErrorReporting::NetworkError("Nakama is not ready");
    }
    const auto result =
        co_await _client->SyncAsync(RequireTracked(configId).LeaderboardInstanceId, score, windows, token);
    if (result.EpicFailure) {
        throw NoInstance(configId);
    }
    co_return result;
}

Task<> LeaderboardService::InitializeScoreOnceSignedIn(std::string configId, CancellationToken token) {
    // Offline the server cannot be asked, and a try would only fail: the first sign-in asks it.
    co_await Wait::Until([this] { return _nakamaService.TryGet() && _nakamaService->IsReady(); }, token);
    co_await InitializeScore(std::move(configId), token);
}

Task<> LeaderboardService::InitializeScore(std::string configId, CancellationToken token) {
    try {
        co_await ResolveInstanceAsync(configId, token);
        const std::optional<std::int64_t> points = OwnPoints(co_await SyncAsync(configId, 0, NoRows(), token));
        if (!points) {
            SetLastSeenScore(configId, 0);
        }
        AdoptScore(configId, points.value_or(0));
    } catch (...) {
        VandorLogger::LogWarning(fmt::format("Failed to initialize leaderboard score for config ID {}: {}", configId,
                                             AbsorbNetworkTrouble(token)));
    }
}

Task<> LeaderboardService::PostScoreAsync(std::string configId, int earnedPoints, CancellationToken token) {
    const auto result =
        co_await SyncAsync(configId, std::int64_t{GetCurrentScore(configId)} + earnedPoints, NoRows(), token);
    if (result.Status == Backend::CorvelLeaderboardSyncStatus::RejectedMaxPointsExceeded) {
        VandorLogger::LogWarning("Leaderboard score rejected: max points exceeded for config ID " + configId);
    }
    const std::optional<std::int64_t> points = OwnPoints(result);
    if (!points) {
        throw std::runtime_error("No player data found in leaderboard response.");
    }
    SetLeaderboardDirty(configId);
    SetCurrentScore(configId, ToScore(*points));
}

Task<> LeaderboardService::FetchLeaderboardData(std::string configId, Backend::CorvelLeaderboardWindows windows,
                                                CancellationToken token) {
    co_await ResolveInstanceAsync(configId, token);
    CorvelLeaderboardSyncResult result;
    try {
        result = co_await SyncAsync(configId, 0, windows, token);
    } catch (const std::exception& error) {
        NakamaErrorReporting::Report(
            fmt::format("Failed to fetch leaderboard with config ID {}: {}", configId, error.what()),
            std::current_exception(), LogCategory::General);
        throw;
    }
    if (const std::optional<std::int64_t> points = OwnPoints(result)) {
        AdoptScore(configId, *points);
    }
    LeaderboardInstanceData& board = RequireTracked(configId);
    const Backend::LeaderboardData* world = WorldView(result);
    // An empty answer does not replace a board already read, and the next read asks again. A board never read
    // before takes it all the same: a new board has no scores yet, and the player sees it empty, not failed.
    board.IsDirty = !world || world->TopPlayers.empty();
    if (!board.IsDirty || (world && !board.Leaderboards)) {
        board.Leaderboards = result.InstanceData->Leaderboards;
    }
    if (!board.IsDirty) {
        board.LastSyncTime = Now();
    }
}

void LeaderboardService::AdoptScore(const std::string& configId, std::int64_t points) {
    SetCurrentScore(configId, ToScore(points));
    RequireTracked(configId).IsScoreInitialized = true;
    OnScoreInitialized.Raise(configId);
}

std::int64_t LeaderboardService::Now() const {
    return _time->UtcNow().ToUnixSeconds();
}

} // namespace Corvel
