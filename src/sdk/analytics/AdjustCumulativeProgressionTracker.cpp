/*
 * Keeps a running sum for each goal in Preferences and sends the goal's milestone once the sum
 * reaches its target. The sums and sent marks outlive the process, but the flag for being in the
 * first country does not, so OnCountryEntered has to come first in each run; until then Add
 * ignores everything.
 */
#include "sdk/analytics/AdjustCumulativeProgressionTracker.h"

#include "core/storage/PreferencesSaver.h"
#include "engine/data/Preferences.h"
#include "engine/runtime/UntilShutdown.h"
#include "sdk/analytics/AttributionTokens.h"

namespace Corvel {

namespace {

// Both keys are stored on the device: renaming one loses a player's sum, or lets the milestone be
// sent again.
struct FirstCountryGoal {
    const char* Milestone;
    std::string_view SumKey;
    std::string_view SentKey;
    int Target;
};

constexpr FirstCountryGoal Kills{"sum_kills_map1", "adjust_map1_sum_kills", "adjust_map1_event_kills_sent", 15};
constexpr FirstCountryGoal Zones{"sum_zones_created_map1", "adjust_map1_sum_zones", "adjust_map1_event_zones_sent",
                                 221};
constexpr FirstCountryGoal Score{"sum_score_map1", "adjust_map1_sum_score", "adjust_map1_event_score_sent", 135};
constexpr FirstCountryGoal Bonus{"bonus_game_played_map1", "adjust_map1_bonus_played", "adjust_map1_event_bonus_sent",
                                 1};

bool& IsInFirstCountry() {
    struct Whereabouts {
        bool IsInFirstCountry = false;
    };
    return Engine::UntilShutdown<Whereabouts>().IsInFirstCountry;
}

// Once a goal is sent it is closed, and its sum stops growing.
bool IsOpen(const FirstCountryGoal& goal) {
    return IsInFirstCountry() && Preferences::GetInt(goal.SentKey) != 1;
}

void CheckGoals() {
    for (const FirstCountryGoal& goal : {Kills, Zones, Score, Bonus}) {
        // A sum may jump past its target: 12 kills and then 5 more make 17, which meets 15.
        if (IsOpen(goal) && Preferences::GetInt(goal.SumKey) >= goal.Target) {
            AttributionTokens::SendMilestone(goal.Milestone);
            Preferences::SetInt(goal.SentKey, 1);
            PreferencesSaver::Save();
        }
    }
}

void Add(const FirstCountryGoal& goal, int amount) {
    if (amount > 0 && IsOpen(goal)) {
        Preferences::SetInt(goal.SumKey, Preferences::GetInt(goal.SumKey) + amount);
        PreferencesSaver::Save();
        CheckGoals();
    }
}

} // namespace

void AdjustCumulativeProgressionTracker::OnCountryEntered(int countryIndex) {
    IsInFirstCountry() = countryIndex == 1;
    // Catches a goal whose sum was saved but whose milestone was not yet marked as sent.
    CheckGoals();
}

void AdjustCumulativeProgressionTracker::OnCountryCompleted() {
    // Must come before the flag is cleared, since no goal is open after that.
    CheckGoals();
    IsInFirstCountry() = false;
}

void AdjustCumulativeProgressionTracker::AddKills(int kills) {
    Add(Kills, kills);
}

void AdjustCumulativeProgressionTracker::AddZonesCreated(int zones) {
    Add(Zones, zones);
}

void AdjustCumulativeProgressionTracker::AddScore(float score) {
    if (score > 0.f) {
        // A fraction below 1 counts as 1, and others are cut: 0.4 adds 1 and 2.9 adds 2.
        Add(Score, static_cast<int>(std::max(score, 1.f)));
    }
}

void AdjustCumulativeProgressionTracker::MarkBonusGamePlayed() {
    Add(Bonus, 1);
}

} // namespace Corvel
