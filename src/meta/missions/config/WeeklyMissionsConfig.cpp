/*
 * Holds the built-in defaults of the weekly missions and answers the economy's and the first
 * week's questions about them. The constructor stores the mission pool as plain JSON text, which
 * is not parsed here, and sets the threshold for the first appearance. The getters work from the
 * fields as they stand at the call, so values changed after construction show up in their answers.
 */
#include "meta/missions/config/WeeklyMissionsConfig.h"

#include "meta/missions/FirstWeekController.h"

namespace Corvel {

namespace {

// MissionCountPerDay has seven entries. In each mission MinV and MaxV are multiples of Roun, as
// with 50, 140 and 10 for create_loops; keep to that when adding one.
constexpr const char* DefaultMissions = R"({"MissionCountPerDay":[4,4,4,4,4,4,4],"Missions":[
{"MisId":"collect_paint","MinV":30,"MaxV":120,"Roun":10,"RewTapId":"mission_reward"},
{"MisId":"collect_paint_in_one_game","MinV":5,"MaxV":20,"Roun":5,"RewTapId":"mission_reward"},
{"MisId":"collect_paint_in_one_loop","MinV":1,"MaxV":2,"Roun":1,"RewTapId":"mission_reward"},
{"MisId":"complete_countries","MinV":1,"MaxV":3,"Roun":1,"RewTapId":"mission_reward"},
{"MisId":"create_loops","MinV":50,"MaxV":140,"Roun":10,"RewTapId":"mission_reward"},
{"MisId":"create_loops_in_one_game","MinV":10,"MaxV":25,"Roun":5,"RewTapId":"mission_reward"},
{"MisId":"kill_king","MinV":1,"MaxV":1,"Roun":1,"RewTapId":"mission_reward"},
{"MisId":"kills","MinV":10,"MaxV":30,"Roun":5,"RewTapId":"mission_reward"},
{"MisId":"kills_in_one_game","MinV":2,"MaxV":5,"Roun":1,"RewTapId":"mission_reward"},
{"MisId":"play_games","MinV":3,"MaxV":6,"Roun":1,"RewTapId":"mission_reward"},
{"MisId":"reach_highscore","MinV":1,"MaxV":1,"Roun":1,"RewTapId":"mission_reward"},
{"MisId":"revive","MinV":1,"MaxV":2,"Roun":1,"RewTapId":"mission_reward"},
{"MisId":"stay_inside_opponent_zone","MinV":2,"MaxV":4,"Roun":1,"RewTapId":"mission_reward"},
{"MisId":"stay_outside_zone","MinV":4,"MaxV":8,"Roun":2,"RewTapId":"mission_reward"},
{"MisId":"steal_paint_from_opponents","MinV":3,"MaxV":6,"Roun":1,"RewTapId":"mission_reward"},
{"MisId":"towers","MinV":6,"MaxV":14,"Roun":2,"RewTapId":"mission_reward"},
{"MisId":"towers_in_one_game","MinV":2,"MaxV":4,"Roun":1,"RewTapId":"mission_reward"},
{"MisId":"cp_chest_opens","MinV":1,"MaxV":3,"Roun":1,"RewTapId":"mission_reward"},
{"MisId":"cp_use_powers","MinV":20,"MaxV":40,"Roun":1,"RewTapId":"mission_reward"}]})";

} // namespace

WeeklyMissionsConfig::WeeklyMissionsConfig() : MissionsJson(DefaultMissions) {
    // An inherited field, so it is assigned in the body: an initializer list cannot name a base's
    // member.
    FirstTimeAppearance = 20;
}

// Hands over the configured threshold as the value to fall back on when the first week does not
// set its own.
int WeeklyMissionsConfig::GetFirstTimeAppearanceValue() const {
    return FirstWeekController::MissionsFtueOr(FirstTimeAppearance);
}

// The claim tap comes first, then the days in order. Repeats stay in: the defaults give eight ids,
// with each chest tap twice.
std::vector<std::string> WeeklyMissionsConfig::DebugTapIds() const {
    std::vector<std::string> ids{Tap};
    ids.insert(ids.end(), MissionTapsDays.begin(), MissionTapsDays.end());
    return ids;
}

} // namespace Corvel
