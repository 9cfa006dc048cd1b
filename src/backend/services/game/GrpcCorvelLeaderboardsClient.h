#pragma once

#include "backend/client/records/PlayerData.h"
#include "backend/client/transport/NakamaClientBase.h"
#include "backend/services/features/FeatureInstance.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Backend {

enum class CorvelLeaderboardInstanceState { Disabled, Running };
enum class CorvelLeaderboardSyncStatus { Success, RejectedMaxPointsExceeded };

/// The three views of one board.
struct CorvelLeaderboards {
    std::optional<LeaderboardData> Global;
    std::optional<LeaderboardData> Country;
    std::optional<LeaderboardData> Friends;
};

/// How many rows of each view are wanted.
struct CorvelLeaderboardWindows {
    std::optional<LeaderboardNumScores> Global;
    std::optional<LeaderboardNumScores> Country;
    std::optional<LeaderboardNumScores> Friends;
};

struct CorvelLeaderboardInstanceData {
    std::string InstanceId;
    CorvelLeaderboardInstanceState State = CorvelLeaderboardInstanceState::Disabled;
    std::optional<TimingData> Timing;
    std::optional<CorvelLeaderboards> Leaderboards;
};

struct CorvelLeaderboardSyncResult {
    /// The backend has no such board.
    bool EpicFailure = false;
    CorvelLeaderboardSyncStatus Status = CorvelLeaderboardSyncStatus::Success;
    std::optional<CorvelLeaderboardInstanceData> InstanceData;
    /// The latest submission that the player's score took in; empty when there is none.
    std::string CountedSubmission;
};

/// By container id.
using LeaderboardTypes = std::map<std::string, std::string>;

/// The calls that post scores and read the boards.
class GrpcCorvelLeaderboardsClient final : public NakamaClientBase {
public:
    static constexpr std::string_view Subject = "leaderboards";

    /// A score of 0 only reads. `submissionId` is new for each submission, and the same when it is sent again.
    Task<CorvelLeaderboardSyncResult> SyncAsync(std::string instanceId, std::int64_t score,
                                                CorvelLeaderboardWindows windows, std::string submissionId,
                                                CancellationToken token);
    Task<LeaderboardTypes> GetConfigsAsync(std::vector<std::string> containerIds, CancellationToken token);
    /// Answers whether it failed.
    Task<bool> SetScoreDebugAsync(std::string instanceId, std::string userId, std::int64_t score,
                                  std::int64_t scoredAtUnix, CancellationToken token);
};

} // namespace Corvel::Backend
