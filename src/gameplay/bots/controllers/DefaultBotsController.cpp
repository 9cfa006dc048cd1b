/*
 * Works out the bot cap from the number of games played or, while the opponent introduction
 * applies, from how much of the country is filled. Either result is then limited by an active
 * tutorial. The base class does the spawning and reads the cap afresh on each attempt, so it can
 * rise in the middle of a match.
 */
#include "gameplay/bots/controllers/DefaultBotsController.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/tutorial/TutorialBotsManager.h"
#include "gameplay/bots/controllers/LimitBotsConfig.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/RunningMatch.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "meta/world/WorldController.h"
#include "sdk/analytics/AnalyticsHelper.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

const LimitBotsConfig& Limits() {
    return FeatureManager::Configuration().LimitBots.Config();
}

int CompareWithTutorialBots(int count) {
    const auto tutorial = ServiceController::TryGet<TutorialBotsManager>();
    // The extra one is the local player, who counts toward the cap: 3 tutorial bots allow at most
    // 4, and a count of 2 stays 2.
    return tutorial && tutorial->IsActive() ? std::min(count, tutorial->GetFixedBotCount() + 1) : count;
}

} // namespace

int DefaultBotsController::GetDefaultMaxBotCount() {
    return CompareWithTutorialBots(Limits().CountForGames(AnalyticsHelper::GetGameCount()));
}

int DefaultBotsController::GetMaxBotCount() const {
    const auto world = Limits().OpponentIntroduction ? ServiceController::TryGet<WorldController>() : nullptr;
    // A null world stands for two cases, the introduction being switched off and the service being
    // absent.
    if (!world || world->IsUnlocked()) {
        return GetDefaultMaxBotCount();
    }
    int percent = world->CurrentPlayerFillingProgressInt();
    // Land held in the running match is added to the stored progress: 40 stored and 12.4 percent
    // held give 52.
    if (RunningMatch::IsInGame() && _zoneManager->MainPlayer()) {
        percent += Math::RoundToInt(_zoneManager->MainPlayer()->ZonePercent());
    }
    return CompareWithTutorialBots(Limits().OpponentsForFill(percent));
}

void DefaultBotsController::UpdateValues() {
    VandorDebugger::TryRefresh(this);
}

void DefaultBotsController::DrawDebuggerMenu(FieldGroup& group) {
    AbstractBotsController::DrawDebuggerMenu(group);
    group.LabelField("Max Bot Count", [] { return GetDefaultMaxBotCount(); });
    group.LabelField("Min / Max / Step", [] {
        return fmt::format("{} / {} / every {} matches", Limits().LimitBots_Min, Limits().LimitBots_Max,
                           Limits().LimitBots_LevelsPerAddedBot);
    });
}

} // namespace Corvel
