/*
 * Posts scores, reads boards and maps the nested answers into the backend's records. SyncAsync
 * posts and reads in one call: ToSyncReq writes the score and the wanted rows, and the answer is
 * then unpacked from the outside in, through MapInstanceData, MapLeaderboards and
 * MapLeaderboardData. Optional parts are mapped together with their presence flag, so a part that
 * the answer leaves out stays unset and does not become a record full of zeros.
 */
#include "backend/services/game/GrpcCorvelLeaderboardsClient.h"

#include "backend/services/WireMapping.h"
#include "wire/Rpc.h"
#include "wire/leaderboards.pb.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Backend {
namespace {

using namespace WireMapping;

constexpr std::string_view Service = "CorvelLeaderboard";

// Fills in everything but the submission id, which SyncAsync adds.
Wire::CorvelLeaderboardSyncReq ToSyncReq(const std::string& instanceId, std::int64_t score,
                                         const CorvelLeaderboardWindows& windows) {
    using Request = Wire::CorvelLeaderboardSyncReq;
    Request request;
    request.set_instance_id(instanceId);
    request.set_score(score);
    // The field is a pointer to one of the mutable accessors. Calling such an accessor creates the
    // message inside the request, so it must happen only after the window is known to be set. A
    // view without a window is thus absent from the request, while a window of 0, 0 and 0 is sent
    // as a message that is present.
    const auto setWindow = [&request](auto field, const std::optional<LeaderboardNumScores>& window) {
        if (window) {
            Wire::LeaderboardNumScores& rows = *(request.*field)();
            rows.set_max_top_scores(window->MaxTopScores);
            rows.set_max_ahead_scores(window->MaxAheadScores);
            rows.set_max_behind_scores(window->MaxBehindScores);
        }
    };
    setWindow(&Request::mutable_global_num_scores, windows.Global);
    setWindow(&Request::mutable_country_num_scores, windows.Country);
    setWindow(&Request::mutable_friends_num_scores, windows.Friends);
    return request;
}

LeaderboardData MapLeaderboardData(const Wire::LeaderboardData& view) {
    return {MapPlayers(view.top_players()), MapPlayers(view.ahead_players()), MapPlayers(view.behind_players()),
            MapPlayer(view.has_player(), view.player())};
}

// The values are matched to the fields by position: Global, Country, Friends. All three have the
// same type, so a swap would compile and show the wrong board.
CorvelLeaderboards MapLeaderboards(const Wire::CorvelLeaderboards& views) {
    return {
        MapIf(views.has_global(), views.global(), MapLeaderboardData),
        MapIf(views.has_country(), views.country(), MapLeaderboardData),
        MapIf(views.has_friends(), views.friends(), MapLeaderboardData),
    };
}

CorvelLeaderboardInstanceData MapInstanceData(const Wire::CorvelLeaderboardInstanceData& instance) {
    return {
        instance.instance_id(),
        MapEnum<CorvelLeaderboardInstanceState>(instance.state(), "CorvelLeaderboardInstanceState", Service),
        MapIf(instance.has_timing(), instance.timing(), TimingData::FromWire<Wire::TimingData>),
        MapIf(instance.has_leaderboards(), instance.leaderboards(), MapLeaderboards),
    };
}

} // namespace

Task<CorvelLeaderboardSyncResult> GrpcCorvelLeaderboardsClient::SyncAsync(std::string instanceId, std::int64_t score,
                                                                          CorvelLeaderboardWindows windows,
                                                                          std::string submissionId,
                                                                          CancellationToken token) {
    auto request = ToSyncReq(instanceId, score, windows);
    // The caller can compare this id with CountedSubmission in the result, to see whether this
    // submission is the latest one counted.
    request.set_submission_id(submissionId);
    const auto response = co_await CallAsync(Rpc::CorvelLeaderboardSync, request, {token});
    // The status is mapped even when EpicFailure is true. A status that the backend left unset may
    // then read as 0, the number of Success, so EpicFailure has to be looked at first.
    co_return CorvelLeaderboardSyncResult{
        response.epic_failure(),
        MapEnum<CorvelLeaderboardSyncStatus>(response.status(), "CorvelLeaderboardSyncStatus", Service),
        MapIf(response.has_instance_data(), response.instance_data(), MapInstanceData),
        response.counted_submission_id(),
    };
}

Task<LeaderboardTypes> GrpcCorvelLeaderboardsClient::GetConfigsAsync(std::vector<std::string> containerIds,
                                                                     CancellationToken token) {
    Wire::CorvelLeaderboardGetConfigsReq request;
    // An empty list of containers does not cut the method short: the request goes out without ids.
    request.mutable_container_ids()->Add(containerIds.begin(), containerIds.end());
    const auto response = co_await CallAsync(Rpc::CorvelLeaderboardGetConfigs, request, {token});
    LeaderboardTypes types;
    for (const auto& [containerId, config] : response.configs()) {
        // Only the type is kept from each configuration. Keys of a protobuf map are unique, so
        // emplace has no earlier entry to preserve.
        types.emplace(containerId, config.type());
    }
    co_return types;
}

Task<bool> GrpcCorvelLeaderboardsClient::SetScoreDebugAsync(std::string instanceId, std::string userId,
                                                            std::int64_t score, std::int64_t scoredAtUnix,
                                                            CancellationToken token) {
    Wire::CorvelLeaderboardSetScoreDebugReq request;
    request.set_instance_id(instanceId);
    request.set_user_id(userId);
    request.set_score(score);
    request.set_scored_at_unix(scoredAtUnix);
    const auto response = co_await CallAsync(Rpc::CorvelLeaderboardSetScoreDebug, request, {token});
    // The flag is passed on without being inverted, so a successful call gives false.
    co_return response.epic_failure();
}

} // namespace Corvel::Backend
