/*
 * Serves a fixed set of leaderboards: it lists them, describes them, takes scores and answers with
 * ranked views. The ids that ListInstances hands out are the ones that the configuration calls,
 * Sync and SetScore look up again. Sync submits a score and reads the board back in one call,
 * while SetScore replaces the caller's score outright. The constant table of boards is the only
 * state here; scores and ranks come from Scores, and what a row tells of its player from
 * Players::Describe.
 */
#include "server/Services.h"
#include "server/core/Bounds.h"
#include "server/core/Router.h"
#include "server/social/Players.h"
#include "server/social/Scores.h"
#include "wire/leaderboards.pb.h"

#include <algorithm>
#include <array>

namespace Corvel::Server {
namespace {

using SyncRequest = Wire::CorvelLeaderboardSyncReq;
using SyncResponse = Wire::CorvelLeaderboardSyncResp;

/// A board that never ends. Its id names both its feature instance and its container, as the game asks for a
/// container's configuration by the instance's id.
struct Board {
    const char* Id;
    const char* Type;
};

// Scores are submitted, ranked and removed under these ids. The size must match the entries: a
// size of 4 with three of them would compile and leave a null Id for FindBoard to compare.
constexpr std::array<Board, 3> Boards{{
    {"party-1", "party_leaderboards"},
    {"world-league-1", "world_league_leaderboards"},
    {"chapter-1-1", "chapter_1_leaderboards"},
}};

constexpr const char* FeatureId = "corvel_lb";
/// The operator's links between game versions, as the game looks for them; its one instance has the feature's name.
constexpr const char* CompatibilityFeatureId = "g_mp_version_compatibility";
// 31,536,000 seconds, which fits in 32 bits. Each answer sends the same distance, not a fixed
// date, so the end keeps moving ahead.
constexpr int32_t SecondsToEnd = 365 * 24 * 60 * 60;
/// The game counts in 32 bits, and must be able to add to any score.
constexpr int64_t MaxScore = 1'000'000'000;
// With the 25 neighbours on either side and the player's own row, one view asks for at most 301
// rows, and the three views of a Sync for 903.
constexpr int MaxTopRows = 250;
constexpr int MaxNeighbourRows = 25;

// Compares the text of the ids, not their pointers. Null means an unknown board, which GetConfigs
// skips and which Sync and SetScore answer with an epic failure.
const Board* FindBoard(std::string_view id) {
    const auto board = std::ranges::find(Boards, id, &Board::Id);
    return board == Boards.end() ? nullptr : &*board;
}

Wire::FeatureInstanceListResp ListInstances(Call&, const Wire::FeatureInstanceListReq&) {
    Wire::FeatureInstanceListResp response;
    auto& compatibility = *response.add_instances();
    compatibility.set_feature_id(CompatibilityFeatureId);
    compatibility.set_instance_id(CompatibilityFeatureId);
    compatibility.set_state(Wire::FeatureInstance::Running);
    compatibility.mutable_timing_data()->set_end_delta_seconds(SecondsToEnd);
    for (const auto& board : Boards) {
        auto& instance = *response.add_instances();
        instance.set_feature_id(FeatureId);
        instance.set_instance_id(board.Id);
        instance.set_container_id(board.Id);
        instance.set_state(Wire::FeatureInstance::Running);
        instance.mutable_timing_data()->set_end_delta_seconds(SecondsToEnd);
    }
    return response;
}

// Of the instances, only the versions' links have a custom configuration: the server's setting.
Wire::CustomFeaturesGetConfigsResp GetCustomConfigs(Call& call, const Wire::CustomFeaturesGetConfigsReq& request) {
    RequireIds(request.instance_ids());
    Wire::CustomFeaturesGetConfigsResp response;
    if (std::ranges::find(request.instance_ids(), CompatibilityFeatureId) != request.instance_ids().end()) {
        auto& config = (*response.mutable_configs())[CompatibilityFeatureId];
        config.set_feature_id(CompatibilityFeatureId);
        config.set_version("1");
        config.set_config(call.Config.VersionCompatibility);
    }
    return response;
}

Wire::CorvelLeaderboardGetConfigsResp GetConfigs(Call&, const Wire::CorvelLeaderboardGetConfigsReq& request) {
    RequireIds(request.container_ids());
    Wire::CorvelLeaderboardGetConfigsResp response;
    for (const auto& id : request.container_ids()) {
        // An unknown id is left out of the answer, and a repeated one writes the same entry again.
        if (const auto* board = FindBoard(id)) {
            (*response.mutable_configs())[id].set_type(board->Type);
        }
    }
    return response;
}

Wire::LeaderboardData View(Call& call, std::string_view board, Scores::Field field,
                           const Wire::LeaderboardNumScores& wanted) {
    // A negative count becomes 0 and one of 1,000 top rows becomes 250. The loop below sorts rows
    // by this clamped window, not by the request.
    const Scores::Window window{std::clamp(wanted.max_top_scores(), 0, MaxTopRows),
                                std::clamp(wanted.max_ahead_scores(), 0, MaxNeighbourRows),
                                std::clamp(wanted.max_behind_scores(), 0, MaxNeighbourRows)};
    const auto standings = Scores::Rank(call, board, field, window);
    const auto own = std::ranges::find(standings, call.UserId, &Scores::Standing::UserId);

    Wire::LeaderboardData view;
    for (const auto& standing : standings) {
        auto player = Players::Describe(call, standing.UserId).value();
        player.set_points(standing.Score);
        player.set_position_in_ranking(standing.Position);
        // A row can be both a top row and a neighbour of the caller, so it is copied here and
        // moved only further down.
        if (standing.Position <= window.Top) {
            *view.add_top_players() = player;
        }
        // Without a row of the caller's own there is no position to measure from, so only top rows
        // are filled.
        if (own == standings.end()) {
            continue;
        }
        // Negative for players ranked ahead. With the caller at position 7 and 3 rows wanted
        // ahead, position 5 gives -2 and is added, while position 2 gives -5 and is not.
        const int distance = standing.Position - own->Position;
        if (distance == 0) {
            *view.mutable_player() = std::move(player);
        } else if (distance < 0 && -distance <= window.Ahead) {
            *view.add_ahead_players() = std::move(player);
        } else if (distance > 0 && distance <= window.Behind) {
            *view.add_behind_players() = std::move(player);
        }
    }
    return view;
}

Wire::CorvelLeaderboards Views(Call& call, const SyncRequest& request) {
    const auto& board = request.instance_id();
    Wire::CorvelLeaderboards views;
    *views.mutable_global() = View(call, board, Scores::World, request.global_num_scores());
    *views.mutable_country() = View(call, board, Scores::Country, request.country_num_scores());
    *views.mutable_friends() = View(call, board, Scores::Friends, request.friends_num_scores());
    // A submission, which asks for no rows, fails in the game without the player's own, even when it earned nothing.
    if (!views.global().has_player() && request.global_num_scores().max_top_scores() == 0) {
        *views.mutable_global()->mutable_player() = Players::Describe(call, call.UserId).value();
    }
    return views;
}

// An unknown board ends the call before anything is submitted. A score of 1,000,000,001 is
// rejected in the status, yet the answer still carries the boards; a score of zero or less submits
// nothing and only reads them.
SyncResponse Sync(Call& call, const SyncRequest& request) {
    SyncResponse response;
    if (!FindBoard(request.instance_id())) {
        response.set_epic_failure(true);
        return response;
    }
    RequireAtMost(request.submission_id().size(), MaxIdBytes, "The submission id");
    if (request.score() > MaxScore) {
        response.set_status(SyncResponse::RejectedMaxPointsExceeded);
    } else if (request.score() > 0) {
        // Comes before the reads below, so that the counted submission and the views are taken
        // after this score.
        Scores::Submit(call, request.instance_id(), request.score(), call.Now, request.submission_id());
    }
    // The boards' players are read beside the writers that come after this one.
    call.ReadOn();
    response.set_counted_submission_id(Scores::CountedSubmission(call, request.instance_id()));
    auto& instance = *response.mutable_instance_data();
    instance.set_instance_id(request.instance_id());
    instance.set_state(Wire::CorvelLeaderboardInstanceData::Running);
    instance.mutable_timing()->set_end_delta_seconds(SecondsToEnd);
    *instance.mutable_leaderboards() = Views(call, request);
    return response;
}

/// Sets the caller's own score, lower ones included. The time is always the server's, since it decides ties.
Wire::CorvelLeaderboardSetScoreDebugResp SetScore(Call& call, const Wire::CorvelLeaderboardSetScoreDebugReq& request) {
    if (request.user_id() != call.UserId) {
        throw Refusal(StatusCode::PermissionDenied, "A player may set only its own score.");
    }
    Wire::CorvelLeaderboardSetScoreDebugResp response;
    if (!FindBoard(request.instance_id()) || request.score() > MaxScore) {
        response.set_epic_failure(true);
        return response;
    }
    // Removing first is what lets a lower score take the place of a higher one. A score of zero or
    // less stops there and leaves the caller without one.
    Scores::Remove(call, request.instance_id());
    if (request.score() > 0) {
        Scores::Submit(call, request.instance_id(), request.score(), call.Now);
    }
    return response;
}

} // namespace

// The handlers are local to this namespace, so the router reaches them only through these entries.
void AddLeaderboardService(Router& router) {
    router.Add(Rpc::FeatureInstanceList, ListInstances);
    router.Add(Rpc::CustomFeaturesGetConfigs, GetCustomConfigs);
    router.Add(Rpc::CorvelLeaderboardGetConfigs, GetConfigs);
    router.Add(Rpc::CorvelLeaderboardSync, Sync);
    router.Add(Rpc::CorvelLeaderboardSetScoreDebug, SetScore);
}

} // namespace Corvel::Server
