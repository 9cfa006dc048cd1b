/*
 * Supplies the built-in prize tables as JSON text and collects the tap ids that the settings
 * mention. The constructor puts the tables into string fields, and `DebugTapIds` parses whatever
 * those fields hold when it is called, which need not be the built-in text.
 */
#include "gameplay/hud/milestones/GameplayMilestonesConfig.h"

#include "engine/data/JsonSerializer.h"
#include "gameplay/hud/milestones/GameplayMilestonesPrize.h"

namespace Corvel {

namespace {

constexpr int GamesBeforePrizes = 3;

// The bonus game has a range from 1.0 to 1.0, which leaves it no place but the end of the bar.
constexpr const char* DefaultPrizes = R"({"Prizes": [
    {"Tap": "co_16", "Type": "Currency", "Weight": 50, "Range": {"x": 0.05, "y": 0.35}},
    {"Tap": "ge_30", "Type": "Currency", "Weight": 25, "Range": {"x": 0.35, "y": 0.65}},
    {"Tap": "co_20", "Type": "Currency", "Weight": 50, "Range": {"x": 0.65, "y": 0.95}},
    {"Tap": "Roulette", "Type": "Roulette", "Weight": 15, "Range": {"x": 0.05, "y": 1.0}},
    {"Tap": "chest_common", "Type": "Currency", "Weight": 0, "Range": {"x": 0.75, "y": 1.0}},
    {"Tap": "BonusGame", "Type": "BonusGame", "Weight": 100, "Range": {"x": 1.0, "y": 1.0}}]})";

// Order matters: the list at index 0 belongs to the first match after the opening games, the next
// one to the match after that.
constexpr const char* DefaultPredefinedPrizes = R"([
    {"Prizes": [{"Tap": "co_16", "Position": 0.05}, {"IsRoulette": true, "Position": 0.35}]},
    {"Prizes": [{"Tap": "ge_01", "Position": 0.35}, {"IsRoulette": true, "Position": 0.55},
                {"IsBonusGame": true, "Position": 1.0}]},
    {"Prizes": [{"Tap": "ge_01", "Position": 0.35}, {"Tap": "co_18", "Position": 0.5}]}])";

template <class T>
T ParseOrEmpty(const std::string& text) {
    // Text that cannot be parsed counts as an empty table, so one broken setting loses its own ids
    // but not those of the others.
    return JsonSerializer::TryDeserialize<T>(text).value_or(T{});
}

} // namespace

GameplayMilestonesConfig::GameplayMilestonesConfig()
    : PrizesJsonV2(DefaultPrizes), PredefinedPrizesV2Json(DefaultPredefinedPrizes) {
    IsEnabled = true;
    FirstTimeAppearance = GamesBeforePrizes;
}

// Repeated ids are kept: with the default settings `co_16` comes up three times, from the pool,
// the first predefined list and the roulette.
std::vector<std::string> GameplayMilestonesConfig::DebugTapIds() const {
    std::vector<std::string> ids;
    const auto pool = ParseOrEmpty<GameplayMilestonesPrizeConfigList>(PrizesJsonV2);
    for (const auto& entry : pool.Prizes) {
        if (entry.Type == GameplayMilestonesPrizeConfig::CurrencyType) {
            ids.push_back(entry.Tap);
        }
    }
    for (const auto& list : ParseOrEmpty<std::vector<GameplayMilestonesPrizeList>>(PredefinedPrizesV2Json)) {
        for (const auto& prize : list.Prizes) {
            if (!prize.IsRoulette && !prize.IsBonusGame && !prize.IsCrown) {
                ids.push_back(prize.Tap);
            }
        }
    }
    ids.insert(ids.end(), RouletteTaps.begin(), RouletteTaps.end());
    return ids;
}

} // namespace Corvel
