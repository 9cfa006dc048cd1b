/*
 * Supplies the built-in values of the daily missions configuration. The constructor copies three
 * JSON texts into the string fields and sets the inherited switch and first appearance. Readers of
 * that appearance go through GetFirstTimeAppearanceValue, which lets the first week's onboarding
 * replace it.
 */
#include "meta/missions/config/MissionsV2Config.h"

#include "meta/missions/FirstWeekController.h"

namespace Corvel {

namespace {

// Both bounds of each entry are multiples of its round, such as 30 and 120 with 10, so a goal in
// those steps can reach either end. Equal bounds, as for kill_king, fix the goal.
constexpr const char* DefaultMissions = R"([
{"id":"collect_paint","min":30,"max":120,"round":10},
{"id":"collect_paint_in_one_game","min":5,"max":20,"round":5},
{"id":"collect_paint_in_one_loop","min":1,"max":2,"round":1},
{"id":"complete_countries","min":1,"max":3,"round":1},
{"id":"create_loops","min":50,"max":140,"round":10},
{"id":"create_loops_in_one_game","min":10,"max":25,"round":5},
{"id":"kill_king","min":1,"max":1,"round":1},
{"id":"kills","min":10,"max":30,"round":5},
{"id":"kills_in_one_game","min":2,"max":5,"round":1},
{"id":"play_games","min":3,"max":6,"round":1},
{"id":"reach_highscore","min":1,"max":1,"round":1},
{"id":"revive","min":1,"max":2,"round":1},
{"id":"stay_inside_opponent_zone","min":2,"max":4,"round":1},
{"id":"stay_outside_zone","min":4,"max":8,"round":2},
{"id":"steal_paint_from_opponents","min":3,"max":6,"round":1},
{"id":"towers","min":6,"max":14,"round":2},
{"id":"towers_in_one_game","min":2,"max":4,"round":1},
{"id":"cp_chest_opens","min":1,"max":3,"round":1},
{"id":"cp_use_powers","min":20,"max":40,"round":1}
])";

// The counts rise and fall (3, 3, 5, 3, 4, 3), so they are not running totals; the whole track
// adds up to 21.
constexpr const char* DefaultMainRewards = R"([
{"req":3,"tap":"chest_classic"},
{"req":3,"tap":"ge_05"},
{"req":5,"tap":"chest_rare"},
{"req":3,"tap":"co_20"},
{"req":4,"tap":"chest_common"},
{"req":3,"tap":"ge_05"}
])";

// Goals and rewards pair by position, so both arrays need the same length: 75 games go with xp_07,
// 150 with xp_10 and 450 with ge_10.
constexpr const char* DefaultAchievements = R"([
{"id":"play_games","req":[75,150,450],"rew":["xp_07","xp_10","ge_10"]},
{"id":"kills","req":[300,600,1200],"rew":["xp_07","xp_10","xp_11"]},
{"id":"complete_countries","req":[10,30,90],"rew":["xp_07","xp_10","xp_11"]},
{"id":"characters","req":[20,40,80],"rew":["xp_07","xp_10","xp_11"]},
{"id":"bonus_games","req":[5,25,75],"rew":["xp_07","xp_10","xp_11"]}
])";

} // namespace

MissionsV2Config::MissionsV2Config()
    : Missions(DefaultMissions), MainRewards(DefaultMainRewards), Achievements(DefaultAchievements) {
    // Inherited fields cannot stand in the initializer list, so they are assigned here.
    IsEnabled = true;
    FirstTimeAppearance = 20;
}

int MissionsV2Config::GetFirstTimeAppearanceValue() const {
    return FirstWeekController::MissionsFtueOr(FirstTimeAppearance);
}

} // namespace Corvel
