/*
 * Listens for the end of a match, a conquest and the closing of the level end, and links them into
 * one path. A finished match first changes the progress or the crowns, then saves, and only then
 * opens the level end with a model of what happened. A conquest on the way marks a celebration as
 * due, and TryOpenMap later spends that mark when it picks the map's opening mode. Under chapter
 * progression, the handlers for game start, main menu, match end and level end do nothing.
 */
#include "meta/world/WorldFlowController.h"

#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "economy/CurrenciesController.h"
#include "features/FeatureManager.h"
#include "gameplay/bots/early/EarlyProgressAssistRules.h"
#include "gameplay/bots/early/EarlyProgressInterpolationSession.h"
#include "gameplay/hud/milestones/GameplayMilestonesController.h"
#include "gameplay/hud/milestones/GameplayMilestonesPrize.h"
#include "gameplay/match/GameplayController.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/home/HomeController.h"
#include "meta/home/statistics/StatisticsController.h"
#include "meta/levelend/LevelEndConfig.h"
#include "meta/levelend/LevelEndController.h"
#include "meta/missions/XPEconomyHelper.h"
#include "meta/missions/config/XPRoadConfig.h"
#include "meta/world/WorldController.h"
#include "meta/world/WorldDataModel.h"
#include "meta/world/WorldEventBus.h"
#include "meta/world/WorldLeagueController.h"
#include "meta/world/WorldSimulationController.h"
#include "sdk/analytics/AdjustCumulativeProgressionTracker.h"
#include "sdk/analytics/AdjustLevelTracker.h"
#include "sdk/analytics/TrackingHelper.h"
#include "skins/SkinController.h"
#include "ui/navbar/NavBarController.h"

namespace Corvel {

namespace {

constexpr int Full = WorldDataModel::FullProgress;
constexpr float CountryXpTextDelay = 2.f;
constexpr float ContinentXpTextDelay = 1.f;

bool IsChapterProgression() {
    const auto chapters = ServiceController::TryGet<ChaptersController>();
    return chapters && chapters->GetProgressionMode() == ProgressionMode::Chapter;
}

float ToFraction(float percent) {
    return percent / static_cast<float>(Full);
}

/// A new player is credited with the flattering share that the match showed.
int ShownScore(int completedPercentage) {
    if (!EarlyProgressInterpolationSession::IsActive()) {
        return completedPercentage;
    }
    const float raw = ServiceController::Get<GameplayController>()->LastRawCompletedPercent();
    // The cast cuts off the fraction and the floor of 1 keeps a match from counting for nothing:
    // 37.9 becomes 37, and 0.6 becomes 1.
    return std::max(1, static_cast<int>(EarlyProgressInterpolationSession::ShownPercent(raw)));
}

} // namespace

void WorldFlowController::OnServiceInitialize() {
    EventBus::CoreMatchFinished.Subscribe(this, &WorldFlowController::OnMatchFinished);
    ServiceController::Get<WorldEventBus>()->CountryConquered.Subscribe(this, &WorldFlowController::OnCountryConquered);
    ServiceController::Get<LevelEndController>()->Close.Subscribe(this, &WorldFlowController::OnLevelEndClosed);
}

void WorldFlowController::OnGameStart() const {
    if (IsChapterProgression()) {
        return;
    }
    WorldDataModel& data = _world->DataModel();
    data.SetCurrentCountryGamesStarted(data.CurrentCountryGamesStarted() + 1);
    data.Save();
}

bool WorldFlowController::OnMainMenuOpened() {
    if (IsChapterProgression()) {
        return false;
    }
    // The exchange sets the flag as it tests it, so this block runs once per run of the game.
    if (!std::exchange(_hasVisitedHome, true)) {
        // Coins still pending in the save from an earlier run are paid here, as their level end
        // may never have been closed.
        LevelEndController::PayOverfill(CurrencyHudOptions::NoAnimation());
        _world->TryConquerCurrentCountry();
        // A conquest whose next country was never chosen is celebrated again, since a quit may have cut it short.
        _isCelebrationDue = _isCelebrationDue || _world->MustChooseCountry();
        if (TryOpenMap()) {
            return true;
        }
    }
    // On the first visit a due choice has already opened the map and returned, so the mark can
    // only be switched on by later visits.
    ServiceController::Get<NavBarController>()->SetNotificationActive<WorldScreenView>(_world->MustChooseCountry());
    return false;
}

void WorldFlowController::OnMatchFinished(int completedPercentage) {
    if (IsChapterProgression()) {
        return;
    }
    const int score = ShownScore(completedPercentage);
    LevelEndModel model = DescribeMatch(score);
    // The mode is read before progress is added, so the match that completes the world still
    // counts as filling a country and earns no crown.
    if (_world->IsInWorldCompletedMode()) {
        AddCrowns(model, score);
    } else {
        AddProgress(model, score);
    }
    // This must follow AddProgress, where a conquest can make a celebration or a choice due and so
    // rule out autoplay.
    model.CanAutoplayNextGame = !_isCelebrationDue && !_world->MustChooseCountry() &&
                                !WorldLeagueController::IsIntroductionDue() && LevelEndController::IsAutoStartAllowed();
    _world->DataModel().Save();
    ServiceController::Get<LevelEndController>()->Open(std::move(model));
}

LevelEndModel WorldFlowController::DescribeMatch(int score) const {
    const auto match = ServiceController::Get<GameplayController>();
    LevelEndModel model;
    model.SkinModel = ServiceController::Get<SkinController>()->GetCurrentSkin();
    model.FillAmount = ToFraction(score);
    model.KillCount = match->LastKillCount();
    model.RawFillFraction = ToFraction(match->LastRawCompletedPercent());
    model.RawFillFractionClamped = ToFraction(match->LastRawCompletedPercentClamped());
    const auto statistics = ServiceController::TryGet<StatisticsController>();
    // The statistics service can be absent, and the best score shown is never below the score of
    // this match.
    model.BestScore = std::max(statistics ? static_cast<int>(statistics->BestScore()) : 0, score);
    if (const auto milestones = ServiceController::TryGet<GameplayMilestonesController>()) {
        model.MilestonePrizesToClaim = milestones->GetPendingPrizesWithCurrency();
    }
    return model;
}

void WorldFlowController::AddProgress(LevelEndModel& model, int score) const {
    const int before = _world->CurrentPlayerFillingProgressInt();
    model.CountryModel = _world->CurrentPlayerFillingCountry();
    model.OldPercent = before;
    model.NewPercent = std::min(before + score, Full);
    // The new progress has to be stored before the conquest attempt below, which reads it back
    // from the data model.
    _world->SetCurrentPlayerFillingProgressInt(model.NewPercent);

    WorldDataModel& data = _world->DataModel();
    const int coinsPerPercent = FeatureManager::Configuration().LevelEnd.Config().OverfillCoinsPerPercent;
    // What does not fit below 100 turns into coins: 85 before and a score of 30 give a new
    // percentage of 100 and an overfill of 15, which at 2 coins per percent is 30 coins.
    model.OverfillPercent = before + score - model.NewPercent;
    model.OverfillCoins = model.OverfillPercent * coinsPerPercent;
    // Added to what is pending rather than replacing it, and done before the conquest, whose own
    // save then includes the coins.
    data.SetPendingOverfillCoins(data.PendingOverfillCoins() + model.OverfillCoins);
    _world->TryConquerCurrentCountry();
}

void WorldFlowController::AddCrowns(LevelEndModel& model, int score) const {
    model.NewPercent = score;
    if (!WorldLeagueController::UserEnrolled()) {
        return;
    }
    // Only a full score earns a crown, yet a game without one is recorded too, so that it is still
    // reported.
    model.CrownsEarned = score >= Full ? 1 : 0;
    ServiceController::Get<WorldLeagueController>()->RecordGame(model.CrownsEarned);
}

void WorldFlowController::OnCountryConquered(const Handle<WorldV3CountryModel>& country) {
    _isCelebrationDue = true;
    const XPRoadConfig& xp = FeatureManager::Configuration().XPRoad.Config();
    XPEconomyHelper::AddXP(xp.CountryTap, Placement::country_completed, {}, CountryXpTextDelay);
    // The simulation took the country before the event was raised, so the last country of a
    // continent already counts here.
    if (ServiceController::Get<WorldSimulationController>()->OwnsContinent(country->continent)) {
        XPEconomyHelper::AddXP(xp.ContinentTap, Placement::continent_completed, {}, ContinentXpTextDelay);
    }
    const int conquered = WorldDataModel().TotalCountriesConqueredCount();
    TrackingHelper::OnCountryCompleted(*country);
    TrackingHelper::CrashlyticsLog(
        fmt::format(R"(Country conquered: "{}"; # of countries owned: {})", country->code, conquered));
    AdjustLevelTracker::TrackLevelCompletedEvent(conquered);
    AdjustCumulativeProgressionTracker::OnCountryCompleted();
    EventBus::FireCountryComplete(GameplayController::CurrentCharacter());
}

void WorldFlowController::OnLevelEndClosed(const LevelEndModel& model) {
    if (IsChapterProgression()) {
        return;
    }
    if (!_world->IsInWorldCompletedMode()) {
        // Closing may settle on a different progress than the match stored, which is why the
        // conquest is tried again just below. If the country was taken at the match end, that
        // attempt changes nothing.
        _world->SetCurrentPlayerFillingProgressInt(EarlyProgressAssistRules::ResolveProgress(model));
    }
    _world->TryConquerCurrentCountry();
    // No country can be chosen in completed mode, so ChooseCountry will not announce the next
    // arena and it is done here.
    if (_world->IsInWorldCompletedMode()) {
        ServiceController::Get<WorldEventBus>()->ArenaChanged.Raise();
    }
    // When the next game starts at once, TryOpenMap is not evaluated, and a due celebration is
    // kept for a later call.
    if (!model.StartsNextGame && !TryOpenMap()) {
        ServiceController::Get<HomeController>()->Open(HomeOpeningOrigin::LevelEnd);
    }
}

bool WorldFlowController::TryOpenMap() {
    using enum WorldWorldOpenTypes;
    // The mark is spent whichever branch follows. A due choice is opened with or without
    // celebration; with no choice due, a celebration shows the completed world and goes before the
    // league's introduction, which stays due for a later call.
    const bool celebrates = std::exchange(_isCelebrationDue, false);
    if (_world->MustChooseCountry()) {
        _world->OpenAsync({celebrates ? Choose : ChooseInstantly}).Forget();
    } else if (celebrates || WorldLeagueController::IsIntroductionDue()) {
        // The opening is not awaited: true means that it was started, not that the map is visible.
        _world->OpenAsync({celebrates ? WorldCompleted : WorldLeague}).Forget();
    } else {
        return false;
    }
    return true;
}

} // namespace Corvel
