#pragma once

#include "economy/Currency.h"
#include "engine/data/Fields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvel {

/// One entry of the daily missions' pool: the range of its goal, and the step that goals are rounded to.
struct RawMissionModel {
    std::string Id;
    int Min = 0;
    int Max = 0;
    int Round = 1;
    CORVEL_FIELDS(Named("id", Id), Named("min", Min), Named("max", Max), Named("round", Round))

    /// A draw from min to max, rounded half to even to a multiple of the step.
    int RollGoal() const;
};

/// One reward of the main track, earned after `Req` claimed missions.
struct RawMainRewardModel {
    int Req = 1;
    std::string Tap;
    CORVEL_FIELDS(Named("req", Req), Named("tap", Tap))
};

/// A lifetime achievement: ascending tier goals and one economy reward per tier.
struct RawAchievementModel {
    std::string Id;
    std::vector<int> Req;
    std::vector<std::string> Rew;
    CORVEL_FIELDS(Named("id", Id), Named("req", Req), Named("rew", Rew))
};

/// The saved state of one daily slot.
struct RawDailyMissionProgress {
    std::string Id;
    Currency RewardCurrency = Currency::None;
    int Reward = 0;
    int Goal = 0;
    int Progress = 0;
    bool Claimed = false;
    CORVEL_FIELDS(Named("id", Id), Named("reward_currency", RewardCurrency), Named("reward", Reward),
                  Named("goal", Goal), Named("progress", Progress), Named("claimed", Claimed))
};

/// The saved daily missions, which belong to one day.
struct RawDailyProgress {
    std::int64_t LastUpdate = 0;
    std::vector<RawDailyMissionProgress> Missions;
    CORVEL_FIELDS(Named("last_update", LastUpdate), Named("missions", Missions))
};

struct RawMainRewardProgress {
    int Index = 0;
    int Progress = 0;
    CORVEL_FIELDS(Named("index", Index), Named("progress", Progress))
};

struct RawAchievementProgress {
    std::string Id;
    int Progress = 0;
    int ClaimedTiers = 0;
    CORVEL_FIELDS(Named("id", Id), Named("progress", Progress), Named("claimed_tiers", ClaimedTiers))
};

struct RawAchievementsProgress {
    std::vector<RawAchievementProgress> Achievements;
    CORVEL_FIELDS(Named("achievements", Achievements))
};

} // namespace Corvel
