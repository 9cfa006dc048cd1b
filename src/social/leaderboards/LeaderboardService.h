#pragma once

#include "backend/services/game/GrpcCorvelLeaderboardsClient.h"
#include "core/async/AsyncService.h"
#include "core/logging/LogCategory.h"
#include "core/services/CachedService.h"
#include "engine/async/AsyncSemaphore.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Corvel {

class ITimeController;
class NakamaFeaturesService;
class NakamaService;

namespace Backend {
class CorvelLeaderboardsService;
}

/// What is known of one tracked board.
struct LeaderboardInstanceData {
    std::optional<Backend::CorvelLeaderboards> Leaderboards;
    bool IsDirty = true;
    std::string LeaderboardInstanceId;
    std::string ScoreKey;
    std::string LastSeenScoreKey;
    /// The points of the score under ScoreKey that the backend has not taken yet.
    std::string UnsentScoreKey;
    /// The submissions that carried them and were not told to have landed, so that a backend that took one all the
    /// same is not given its points again.
    std::string UnsentSubmissionsKey;
    int ForceRefreshCooldownSeconds = 0;
    /// In Unix seconds.
    std::int64_t LastSyncTime = 0;
    /// The backend has told the score in this run.
    bool IsScoreInitialized = false;
    bool IsSendingUnsent = false;
    /// How many submissions the backend has answered with its score in this run: a read asked before the latest of
    /// them may tell a score from before it, and that is not taken.
    int AnsweredSubmissions = 0;

    bool NeedRefresh(std::int64_t now) const { return IsDirty || LastSyncTime + ForceRefreshCooldownSeconds < now; }
};

/// What became of the points of a submission.
enum class ScoreSubmission : std::uint8_t {
    /// The board holds them.
    Sent,
    /// The board may not hold them: the current score counts them, and they go with a later submission, or on their
    /// own once the backend answers again. The backend names the submission that it counted last, so that one that
    /// landed all the same is not counted twice.
    Kept,
};

/// Keeps the player's scores on the backend's leaderboards, by config id, and caches their views. The operations that
/// wait throw `std::invalid_argument` for a board that is not tracked, or that the backend does not run.
class LeaderboardService final : public AsyncService {
public:
    static constexpr int TopLimit = 250;

    /// With the config id.
    Event<std::string> OnScoreInitialized;

    void OnServiceInitialize() override;

    void AddLeaderboardToTrack(const std::string& configId, const std::string& storageKey, int refreshSeconds,
                               bool initScore = true);
    /// Null when it is not tracked. A record lasts as long as the service.
    const LeaderboardInstanceData* GetTrackedLeaderboard(const std::string& configId) const;

    /// The backend's score, with the points that wait to be sent.
    int GetCurrentScore(const std::string& configId) const;
    void SetCurrentScore(const std::string& configId, int score);
    int GetLastSeenScore(const std::string& configId) const;
    void SetLastSeenScore(const std::string& configId, int score);
    bool IsScoreInitialized(const std::string& configId) const;
    void SetLeaderboardDirty(const std::string& configId);
    /// Earned while the backend could not be reached; they go with the next submission, or by themselves once the
    /// backend answers again.
    int GetUnsentPoints(const std::string& configId) const;

    Task<ScoreSubmission> SubmitScore(std::string configId, CancellationToken token, int earnedPoints);
    /// Fetches only when the record is dirty or its cooldown is over.
    Task<const LeaderboardInstanceData*> GetLeaderboardData(std::string configId, CancellationToken token,
                                                            int worldTopLimit = TopLimit,
                                                            int countryTopLimit = TopLimit,
                                                            int friendsTopLimit = TopLimit);
    Task<bool> CheckLeaderboardsAvailable(std::string configId, CancellationToken token);

    /// Trouble reaching the backend, for a caller that absorbs it: without a session, which is ordinary play offline,
    /// it is said once at information level until the backend answers again; with one, it is a warning.
    void ReportOutOfReach(std::string_view message, LogCategory category = LogCategory::General);

private:
    LeaderboardInstanceData& RequireTracked(const std::string& configId);
    Task<> ResolveInstanceAsync(std::string configId, CancellationToken token);
    Task<Backend::CorvelLeaderboardSyncResult> SyncAsync(std::string configId, std::int64_t score,
                                                         Backend::CorvelLeaderboardWindows windows,
                                                         std::string submissionId, CancellationToken token);
    Task<> InitializeScore(std::string configId, CancellationToken token);
    Task<> InitializeScoreOnceSignedIn(std::string configId, CancellationToken token);
    Task<> PostScoreAsync(std::string configId, int earnedPoints, std::string submissionId, CancellationToken token);
    Task<> FetchLeaderboardData(std::string configId, Backend::CorvelLeaderboardWindows windows,
                                CancellationToken token);
    /// `countedSubmission` is the latest submission that the backend's score took in.
    /// `submissionsBefore` is the board's `AnsweredSubmissions` when the read was asked.
    void AdoptScore(const std::string& configId, std::int64_t points, const std::string& countedSubmission,
                    int submissionsBefore);
    /// `submissionId` is that of the submission that carried them, if one was sent.
    void KeepUnsent(const std::string& configId, int points, const std::string& submissionId);
    Task<> SendUnsentOnceSignedIn(std::string configId, CancellationToken token);
    bool IsSignedIn() const;
    std::int64_t Now() const;

    CachedService<NakamaService> _nakamaService;
    CachedService<NakamaFeaturesService> _features;
    CachedService<ITimeController> _time;
    std::shared_ptr<Backend::CorvelLeaderboardsService> _client;
    std::map<std::string, LeaderboardInstanceData> _leaderboards;
    /// A submission adds to the score that the one before it left.
    AsyncSemaphore _submitGate;
    bool _hasToldOffline = false;
};

} // namespace Corvel
