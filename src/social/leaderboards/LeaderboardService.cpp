#include "social/leaderboards/LeaderboardService.h"

#include "backend/services/CorvelLeaderboardsService.h"
#include "backend/services/CorvelNakamaPackage.h"
#include "core/logging/VandorLogger.h"
#include "core/storage/VandorStorage.h"
#include "core/time/ITimeController.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Waits.h"
#include "engine/data/Numbers.h"
#include "engine/data/Strings.h"
#include "engine/data/codec/Crypto.h"
#include "engine/data/codec/Encoding.h"
#include "engine/runtime/Log.h"
#include "social/session/NakamaErrorReporting.h"
#include "social/session/NakamaFeaturesService.h"
#include "social/session/NakamaService.h"
#include "utils/ScopeExit.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Corvel {
namespace {

using Backend::CorvelLeaderboardSyncResult;

constexpr const char* ScorePrefix = "score_";
constexpr const char* LastSeenScorePrefix = "last_seen_";
constexpr const char* UnsentScorePrefix = "unsent_";
constexpr const char* UnsentSubmissionsPrefix = "unsent_submissions_";
/// A submission that was kept, with the points that it was the first to carry; each carried those before it too. The
/// id is empty for points that were never sent.
struct KeptSubmission {
    std::string Id;
    int Points = 0;
};

/// Stored as "id:points;id:points", oldest first.
std::vector<KeptSubmission> ReadKept(const std::string& key) {
    std::vector<KeptSubmission> kept;
    for (const std::string& entry : Strings::Split(VandorStorage::GetString(key), ";")) {
        const std::size_t colon = entry.rfind(':');
        if (colon != std::string::npos) {
            kept.push_back({entry.substr(0, colon), Numbers::TryParseInt(entry.substr(colon + 1)).value_or(0)});
        }
    }
    return kept;
}

void WriteKept(const std::string& key, const std::vector<KeptSubmission>& kept) {
    std::vector<std::string> entries;
    for (const KeptSubmission& submission : kept) {
        entries.push_back(fmt::format("{}:{}", submission.Id, submission.Points));
    }
    if (entries.empty()) {
        VandorStorage::DeleteKey(key);
    } else {
        VandorStorage::SetString(key, Strings::Join(entries, ";"));
    }
}

std::string NewSubmissionId() {
    return Encoding::ToHex(Crypto::RandomBytes(16));
}

/// A submission that brings no points of its own carries what the last one kept did, and goes as that one again; the
/// server counts it once either way.
std::string SubmissionIdFor(const std::string& keptKey, int earnedPoints) {
    if (earnedPoints == 0) {
        const std::vector<KeptSubmission> kept = ReadKept(keptKey);
        if (!kept.empty() && !kept.back().Id.empty()) {
            return kept.back().Id;
        }
    }
    return NewSubmissionId();
}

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

/// Lets only trouble with the network stay caught, and answers what it was.
std::string AbsorbNetworkTrouble(const std::exception_ptr& thrown, const CancellationToken& token) {
    token.ThrowIfCancelled();
    if (!NakamaErrorReporting::IsTransientOrNetworkError(thrown)) {
        std::rethrow_exception(thrown);
    }
    return Log::Describe(thrown);
}

/// Kept submissions are tried again after this long, and twice as long after each try that fails, up to the longest:
/// a server that answers again takes them soon, and one that stays away is not asked again and again.
constexpr float FirstRetrySeconds = 15.f;
constexpr float LongestRetrySeconds = 120.f;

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
        .UnsentScoreKey = UnsentScorePrefix + storageKey,
        .UnsentSubmissionsKey = UnsentSubmissionsPrefix + storageKey,
        .ForceRefreshCooldownSeconds = refreshSeconds,
    };
    if (!_leaderboards.try_emplace(configId, board).second) {
        VandorLogger::LogWarning(
            fmt::format("Attempted to track leaderboard with config ID {} that is already being tracked", configId));
        return;
    }
    if (initScore) {
        InitializeScoreOnceSignedIn(configId, LifetimeToken()).Forget();
    }
    if (GetUnsentPoints(configId) != 0) {
        SendUnsentOnceSignedIn(configId, LifetimeToken()).Forget();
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

int LeaderboardService::GetUnsentPoints(const std::string& configId) const {
    const LeaderboardInstanceData* board = GetTrackedLeaderboard(configId);
    return board ? VandorStorage::GetInt(board->UnsentScoreKey) : 0;
}

Task<ScoreSubmission> LeaderboardService::SubmitScore(std::string configId, CancellationToken token, int earnedPoints) {
    // Held until the points are kept, so that the next submission counts them.
    const auto permit = co_await _submitGate.Acquire(token);
    std::exception_ptr failure;
    std::string submission;
    try {
        co_await ResolveInstanceAsync(configId, token);
        if (!IsScoreInitialized(configId)) {
            co_await InitializeScore(configId, token);
        }
        if (IsScoreInitialized(configId)) {
            submission = SubmissionIdFor(RequireTracked(configId).UnsentSubmissionsKey, earnedPoints);
            co_await PostScoreAsync(configId, earnedPoints, submission, token);
            co_return ScoreSubmission::Sent;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        // The initialisation has told why.
        KeepUnsent(configId, earnedPoints, submission);
        ReportOutOfReach(fmt::format("Score init failed for leaderboard {}, keeping {} points to send later", configId,
                                     GetUnsentPoints(configId)));
        co_return ScoreSubmission::Kept;
    }
    // A call that ran out of time may have landed all the same: it is kept with its id, which the backend names as
    // counted once it holds it, so that its points are neither lost nor counted twice.
    const std::string reason = AbsorbNetworkTrouble(failure, token);
    KeepUnsent(configId, earnedPoints, submission);
    // What is kept in all: a second try of kept points brings none of its own.
    ReportOutOfReach(fmt::format("Submit failed for leaderboard {}, keeping {} points to send later: {}", configId,
                                 GetUnsentPoints(configId), reason));
    co_return ScoreSubmission::Kept;
}

void LeaderboardService::KeepUnsent(const std::string& configId, int points, const std::string& submissionId) {
    const LeaderboardInstanceData& board = RequireTracked(configId);
    SetCurrentScore(configId, ToScore(std::int64_t{GetCurrentScore(configId)} + points));
    VandorStorage::SetInt(board.UnsentScoreKey, ToScore(std::int64_t{GetUnsentPoints(configId)} + points));
    // No id that went out is ever folded away: the server may name any of them as the one it counted last. Points that
    // never went out go with the next submission, which carries them; a try again of the last goes by its id.
    std::vector<KeptSubmission> kept = ReadKept(board.UnsentSubmissionsKey);
    if (!kept.empty() && (kept.back().Id.empty() || kept.back().Id == submissionId)) {
        kept.back() = {submissionId, ToScore(std::int64_t{kept.back().Points} + points)};
    } else {
        kept.push_back({submissionId, points});
    }
    WriteKept(board.UnsentSubmissionsKey, kept);
    SendUnsentOnceSignedIn(configId, LifetimeToken()).Forget();
}

Task<> LeaderboardService::SendUnsentOnceSignedIn(std::string configId, CancellationToken token) {
    LeaderboardInstanceData& board = RequireTracked(configId);
    if (std::exchange(board.IsSendingUnsent, true)) {
        co_return;
    }
    const ScopeExit sent([&board] { board.IsSendingUnsent = false; });
    float pause = FirstRetrySeconds;
    // A server that has just failed the points is given time before it is asked again; a sign-in is used at once.
    bool waitsFirst = IsSignedIn();
    while (GetUnsentPoints(configId) != 0) {
        if (waitsFirst) {
            // In real time, which a pause of the game does not stop: the server's absence is not the game's.
            co_await Wait::UnscaledSeconds(pause, token);
            pause = std::min(pause * 2.f, LongestRetrySeconds);
        }
        co_await Wait::Until([this] { return IsSignedIn() && _nakamaService->IsAvailable(); }, token);
        if (GetUnsentPoints(configId) == 0) {
            co_return;
        }
        co_await SubmitScore(configId, token, 0);
        waitsFirst = true;
    }
}

bool LeaderboardService::IsSignedIn() const {
    return _nakamaService.TryGet() && _nakamaService->IsReady();
}

void LeaderboardService::ReportOutOfReach(std::string_view message, LogCategory category) {
    if (IsSignedIn()) {
        VandorLogger::LogWarning(message, category);
    } else if (!std::exchange(_hasToldOffline, true)) {
        VandorLogger::Log("[LeaderboardService] Offline: the leaderboards wait for the server, and the points earned "
                          "meanwhile are kept to be sent then",
                          category);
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
                                                                std::string submissionId, CancellationToken token) {
    if (!_client || !_nakamaService->IsReady()) {
        throw NakamaErrorReporting::NetworkError("Nakama is not ready");
    }
    const auto result = co_await _client->SyncAsync(RequireTracked(configId).LeaderboardInstanceId, score, windows,
                                                    submissionId, token);
    _hasToldOffline = false;
    if (result.EpicFailure) {
        throw NoInstance(configId);
    }
    co_return result;
}

Task<> LeaderboardService::InitializeScoreOnceSignedIn(std::string configId, CancellationToken token) {
    // Offline the server cannot be asked, and a try would only fail: the first sign-in asks it.
    co_await Wait::Until([this] { return IsSignedIn(); }, token);
    co_await InitializeScore(std::move(configId), token);
}

Task<> LeaderboardService::InitializeScore(std::string configId, CancellationToken token) {
    try {
        co_await ResolveInstanceAsync(configId, token);
        const int submissionsBefore = RequireTracked(configId).AnsweredSubmissions;
        const auto result = co_await SyncAsync(configId, 0, NoRows(), {}, token);
        const std::optional<std::int64_t> points = OwnPoints(result);
        if (!points) {
            SetLastSeenScore(configId, 0);
        }
        AdoptScore(configId, points.value_or(0), result.CountedSubmission, submissionsBefore);
    } catch (...) {
        ReportOutOfReach(fmt::format("Failed to initialize leaderboard score for config ID {}: {}", configId,
                                     AbsorbNetworkTrouble(std::current_exception(), token)));
    }
}

Task<> LeaderboardService::PostScoreAsync(std::string configId, int earnedPoints, std::string submissionId,
                                          CancellationToken token) {
    const int unsent = GetUnsentPoints(configId);
    const auto result = co_await SyncAsync(configId, std::int64_t{GetCurrentScore(configId)} + earnedPoints, NoRows(),
                                           submissionId, token);
    if (result.Status == Backend::CorvelLeaderboardSyncStatus::RejectedMaxPointsExceeded) {
        VandorLogger::LogWarning("Leaderboard score rejected: max points exceeded for config ID " + configId);
    }
    // What was kept went with this score, or was refused with it.
    VandorStorage::DeleteKey(RequireTracked(configId).UnsentSubmissionsKey);
    if (unsent != 0) {
        VandorStorage::SetInt(RequireTracked(configId).UnsentScoreKey, 0);
        VandorLogger::Log(
            fmt::format("Sent {} points kept for leaderboard {} while it could not be reached", unsent, configId));
    }
    const std::optional<std::int64_t> points = OwnPoints(result);
    if (!points) {
        throw std::runtime_error("No player data found in leaderboard response.");
    }
    SetLeaderboardDirty(configId);
    SetCurrentScore(configId, ToScore(*points));
    ++RequireTracked(configId).AnsweredSubmissions;
}

Task<> LeaderboardService::FetchLeaderboardData(std::string configId, Backend::CorvelLeaderboardWindows windows,
                                                CancellationToken token) {
    co_await ResolveInstanceAsync(configId, token);
    const int submissionsBefore = RequireTracked(configId).AnsweredSubmissions;
    CorvelLeaderboardSyncResult result;
    try {
        result = co_await SyncAsync(configId, 0, windows, {}, token);
    } catch (const std::exception& error) {
        if (IsCancellation(std::current_exception())) {
            throw;
        }
        const std::string message =
            fmt::format("Failed to fetch leaderboard with config ID {}: {}", configId, error.what());
        if (NakamaErrorReporting::IsTransientOrNetworkError(std::current_exception())) {
            ReportOutOfReach(message);
        } else {
            VandorLogger::LogError(message);
        }
        throw;
    }
    if (const std::optional<std::int64_t> points = OwnPoints(result)) {
        AdoptScore(configId, *points, result.CountedSubmission, submissionsBefore);
    }
    LeaderboardInstanceData& board = RequireTracked(configId);
    const Backend::LeaderboardData* world = WorldView(result);
    // An empty answer does not replace a board already read, and the next read asks again. A board never read
    // before takes it all the same: a new board has no scores yet, and the player sees it empty, not failed. Nor does
    // one asked before a submission that has been answered since: it may not show the submission yet.
    board.IsDirty = !world || world->TopPlayers.empty() || board.AnsweredSubmissions != submissionsBefore;
    if (!board.IsDirty || (world && !board.Leaderboards)) {
        board.Leaderboards = result.InstanceData->Leaderboards;
    }
    if (!board.IsDirty) {
        board.LastSyncTime = Now();
    }
}

void LeaderboardService::AdoptScore(const std::string& configId, std::int64_t points,
                                    const std::string& countedSubmission, int submissionsBefore) {
    LeaderboardInstanceData& board = RequireTracked(configId);
    // Calls are answered in any order: a read asked before a submission that has been answered since may tell the
    // score from before it, which would take the submission's points away again. The submission's answer holds.
    if (board.AnsweredSubmissions != submissionsBefore) {
        return;
    }
    // A submission that was kept may have landed all the same, its answer lost: the backend holds its points and those
    // before it, and the rest wait to be sent.
    std::vector<KeptSubmission> kept = ReadKept(board.UnsentSubmissionsKey);
    const auto landed = std::ranges::find_if(kept, [&](const KeptSubmission& submission) {
        return !countedSubmission.empty() && submission.Id == countedSubmission;
    });
    if (landed != kept.end()) {
        kept.erase(kept.begin(), std::next(landed));
        std::int64_t left = 0;
        for (const KeptSubmission& submission : kept) {
            left += submission.Points;
        }
        VandorLogger::Log(
            fmt::format("Points kept for leaderboard {} had reached it; {} wait to be sent", configId, left));
        VandorStorage::SetInt(board.UnsentScoreKey, ToScore(std::min<std::int64_t>(left, GetUnsentPoints(configId))));
        WriteKept(board.UnsentSubmissionsKey, kept);
    }
    // The backend's score does not hold yet what waits to be sent.
    SetCurrentScore(configId, ToScore(points + GetUnsentPoints(configId)));
    RequireTracked(configId).IsScoreInitialized = true;
    OnScoreInitialized.Raise(configId);
}

std::int64_t LeaderboardService::Now() const {
    return _time->UtcNow().ToUnixSeconds();
}

} // namespace Corvel
