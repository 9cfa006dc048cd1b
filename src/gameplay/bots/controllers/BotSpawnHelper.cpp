/*
 * Answers whether bots may spawn or move, from configuration switches that take effect once a
 * progress counter reaches its threshold. Below the threshold, both spawn queries say yes and both
 * pause queries say no, whatever their switches hold.
 */
#include "gameplay/bots/controllers/BotSpawnHelper.h"

#include "features/FeatureManager.h"
#include "gameplay/match/config/GameplayConfig.h"
#include "meta/world/WorldDataModel.h"
#include "sdk/analytics/AnalyticsHelper.h"

namespace Corvel {
namespace {

constexpr int CountsCountries = 1;
constexpr int CountsSessions = 2;

const GameplayConfig& Rules() {
    return FeatureManager::Configuration().Gameplay.Config();
}

} // namespace

bool BotSpawnHelper::SpawnBotsFirstLaunch() {
    return Rules().SpawnBotsFirstLaunch || !IsDisabledBotsFeatureEnabled();
}

bool BotSpawnHelper::SpawnBotsPostFirstLaunch() {
    return Rules().SpawnBotsPostFirstLaunch || !IsDisabledBotsFeatureEnabled();
}

bool BotSpawnHelper::PauseBotsDuringRevive() {
    return Rules().PauseBotsDuringRevive && IsDisabledBotsFeatureEnabled();
}

bool BotSpawnHelper::PauseBotsAfterGame() {
    return Rules().PauseBotsAfterGame && IsDisabledBotsFeatureEnabled();
}

bool BotSpawnHelper::IsDisabledBotsFeatureEnabled() {
    // The threshold itself is included: with type 1 and a threshold of 3, two conquered countries
    // leave the switches idle and the third brings them in.
    return GetDisabledBotsFTAValue() >= Rules().DisabledBotsFTA;
}

int BotSpawnHelper::GetDisabledBotsFTAValue() {
    switch (Rules().DisabledBotsFTAType) {
    case CountsCountries:
        return WorldDataModel::Instance().TotalCountriesConqueredCount();
    case CountsSessions:
        return AnalyticsHelper::GetSessionCount();
    // Unknown types count games.
    default:
        return AnalyticsHelper::GetGameCount();
    }
}

} // namespace Corvel
