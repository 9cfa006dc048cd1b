/*
 * Turns match events into the player's stored records. Kills and deaths are written as they
 * happen, while a match's best score waits in _uncommittedBestScore until the match finishes. The
 * highscore is a second record that moves at once, in the middle of a match. A new match drops
 * whatever the last one left uncommitted.
 */
#include "meta/home/statistics/StatisticsController.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "gameplay/match/GameplayController.h"
#include "meta/events/killtowin/KillToWinController.h"
#include "meta/missions/MissionProgressController.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Corvel {

namespace {

// Percentages arrive here as whole numbers, so 99 does not count and 100 does.
constexpr int InstantWinAbovePercent = 99;

void RegisterMissionProgress(MissionMetrics metric, int amount) {
    // Without a mission service the progress is dropped, and the records are kept all the same.
    if (const auto missions = ServiceController::TryGet<MissionProgressController>()) {
        missions->RegisterProgress(metric, amount);
    }
}

} // namespace

void StatisticsController::OnServiceInitialize() {
    EventBus::GameStartedAllModes.Subscribe(this, [this](GameMode) { OnGameStarted(); });
    EventBus::OpponentKilled.Subscribe(this, [this](const auto&...) { IncrementTotalKills(); });
    EventBus::LocalPlayerKilled.Subscribe(this, [this](const auto&...) { IncrementTotalDeaths(); });
    EventBus::ReviveSuccess.Subscribe(this, [this](GameMode) { OnRevived(); });
    EventBus::CoreMatchFinished.Subscribe(this, &StatisticsController::OnMatchFinished);
    VandorDebugger::TryAdd(this, "Statistics", 1);
}

// The handlers hold this object, so each event subscribed to at the start is let go here.
void StatisticsController::OnDispose() {
    EventBus::GameStartedAllModes.UnsubscribeAll(this);
    EventBus::OpponentKilled.UnsubscribeAll(this);
    EventBus::LocalPlayerKilled.UnsubscribeAll(this);
    EventBus::ReviveSuccess.UnsubscribeAll(this);
    EventBus::CoreMatchFinished.UnsubscribeAll(this);
}

float StatisticsController::BestScore() const {
    return std::max(Model.BestScore(), _uncommittedBestScore);
}

void StatisticsController::SetBestScore(float newBest) {
    if (newBest > BestScore()) {
        _uncommittedBestScore = newBest;
    }
    const float highscore = Model.HighscoreBestScore();
    if (newBest <= highscore) {
        return;
    }
    // Missions and listeners hear only of a new whole percent. From a highscore of 42.3, a score
    // of 42.8 is stored silently, while 43.1 also registers progress and fires the event.
    if (std::floor(newBest) > std::floor(highscore)) {
        RegisterMissionProgress(MissionMetrics::Highscore, 1);
        EventBus::FireBestScoreImproved();
    }
    Model.SetHighscoreBestScore(newBest);
}

void StatisticsController::IncrementTotalKills() {
    Model.SetTotalKills(Model.TotalKills() + 1);
    Model.Save();
    VandorDebugger::TryRefresh(this);
}

void StatisticsController::IncrementTotalDeaths() {
    _isLastDeathCounted = true;
    Model.SetTotalDeaths(Model.TotalDeaths() + 1);
    Model.Save();
}

void StatisticsController::OnGameStarted() {
    _uncommittedBestScore = 0.f;
    _isLastDeathCounted = false;
}

void StatisticsController::OnRevived() {
    // Clearing the flag as it is read lets one death be taken back only once: 7 deaths become 8, a
    // revive makes them 7 again, and a second revive changes nothing.
    if (std::exchange(_isLastDeathCounted, false)) {
        Model.SetTotalDeaths(Model.TotalDeaths() - 1);
        Model.Save();
    }
}

void StatisticsController::OnMatchFinished(int completedPercentage) {
    // Zero means that the match set no record. Resetting it here makes BestScore() rest on the
    // stored value alone.
    if (const float best = std::exchange(_uncommittedBestScore, 0.f); best > Model.BestScore()) {
        Model.SetBestScore(best);
    }
    if (completedPercentage > InstantWinAbovePercent) {
        Model.SetInstantWins(Model.InstantWins() + 1);
    }
    Model.Save();
}

void StatisticsController::DrawDebuggerMenu(FieldGroup& group) {
    group.LabelField("Total Kills", [this] { return Model.TotalKills(); });
    group.NumberField("Add Kills", 1, [this](int count) { AddDebugKills(count); });
}

void StatisticsController::AddDebugKills(int count) {
    if (count < 1) {
        return;
    }
    // Registered once for the whole count, outside the loop below.
    RegisterMissionProgress(MissionMetrics::Kills, count);
    const auto killToWin = ServiceController::TryGet<KillToWinController>();
    for (int kill = 0; kill < count; ++kill) {
        // Comes back through this class's own subscription, so the total kills grow by one on each
        // pass.
        EventBus::FireOpponentKilled(/*opponentWasKing=*/false, GameplayController::CurrentCharacter());
        if (killToWin) {
            killToWin->RegisterKill();
        }
    }
}

} // namespace Corvel
