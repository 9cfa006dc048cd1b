/*
 * Passes score submissions, leaderboard configurations and debug scores on to the gRPC client from
 * ReadyClient(). No score is checked, clamped or remembered on the way, and the client's task
 * comes back untouched.
 */
#pragma once

#include "backend/services/game/CorvelFacade.h"
#include "backend/services/game/GrpcCorvelLeaderboardsClient.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvel::Backend {

/// The game's way to the leaderboards.
class CorvelLeaderboardsService final : public CorvelFacade<GrpcCorvelLeaderboardsClient> {
public:
    using CorvelFacade::CorvelFacade;

    // A caller that leaves out submissionId sends an empty string on to the client, not a
    // generated id.
    Task<CorvelLeaderboardSyncResult> SyncAsync(const std::string& instanceId, std::int64_t score,
                                                const CorvelLeaderboardWindows& windows,
                                                const std::string& submissionId = {},
                                                const CancellationToken& token = {}) const {
        return ReadyClient().SyncAsync(instanceId, score, windows, submissionId, token);
    }

    // Asks by container ids, unlike the two score calls, which take an instance id.
    Task<LeaderboardTypes> GetConfigsAsync(const std::vector<std::string>& containerIds,
                                           const CancellationToken& token = {}) const {
        return ReadyClient().GetConfigsAsync(containerIds, token);
    }

    // The score comes before its time. Both are 64-bit integers, so swapped arguments still
    // compile.
    Task<bool> SetScoreDebugAsync(const std::string& instanceId, const std::string& userId, std::int64_t score,
                                  std::int64_t scoredAtUnix, const CancellationToken& token = {}) const {
        return ReadyClient().SetScoreDebugAsync(instanceId, userId, score, scoredAtUnix, token);
    }
};

} // namespace Corvel::Backend
