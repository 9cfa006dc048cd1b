#include "characters/CharacterController.h"
#include "characters/CharactersManager.h"
#include "characters/tutorial/CharacterPowersTutorialScreenView.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "engine/art/Art.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/Button.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scenes.h"
#include "gameplay/hud/minimap/GameplayMinimapView.h"
#include "gameplay/hud/notifications/GameplaySkinNotificationView.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "journeys/MatchJourney.h"
#include "meta/chapters/season/ChaptersExplanationPopupView.h"
#include "meta/events/teambattle/TeamBattleScreenViewV2.h"
#include "meta/home/statistics/PlaytimeController.h"
#include "meta/missions/weekly/MissionsNotificationView.h"
#include "powers/breaktime/PowersBreakTimePopupView.h"
#include "powers/core/IPowersCharger.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/ads/AdaptiveFsFrequencyService.h"
#include "sdk/ads/BreaktimeTimerController.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "sdk/analytics/UserQualityController.h"
#include "sdk/mediation/AdsConfiguration.h"
#include "sdk/mediation/AdsManager.h"
#include "sdk/mediation/Banner.h"
#include "sdk/mediation/Interstitial.h"
#include "sdk/mediation/MediationAdapter.h"
#include "sdk/placeholder/AdCanvas.h"
#include "sdk/placeholder/LocalMediation.h"
#include "sdk/tracking/AnalyticsManager.h"
#include "sdk/tracking/AnalyticsStorageHelper.h"
#include "ui/framework/UIController.h"
#include "ui/kit/Theme.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Corvel {

namespace {

using Sdk::AdFormat;
using Sdk::AdsManager;
using Fault = Sdk::LocalMediation::Fault;
using Reason = AdaptiveFsFrequencyDecisionReason;

class AdsJourney : public MatchJourney {
protected:
    static QuorvinTallixWrapper& Ads() { return *ServiceController::Get<QuorvinTallixWrapper>(); }
    static AdaptiveFsFrequencyService& Pacing() { return *ServiceController::Get<AdaptiveFsFrequencyService>(); }

    void ShowVideo() {
        Ads().ShowRv([this](bool result) { _results.push_back(result); }, Placement::revive_1);
    }

    std::vector<bool> _results;
};

TEST_F(AdsJourney, AVideoPausesTheMatchAndPaysOnlyWhenWatchedToItsEnd) {
    StartEmptyMatch({});
    ASSERT_TRUE(Ads().IsRvAvailable());
    ShowVideo();
    _game->Wait(1.f);
    Look("rewarded-video");
    EXPECT_EQ(Time::Scale(), 0.f);
    _game->Tap("CloseAd");
    _game->Wait(0.5f);
    EXPECT_EQ(_results, std::vector{false});
    Look("video-closed-early");

    ShowVideo();
    _game->Wait(3.2f);
    EXPECT_EQ(_results, (std::vector{false, true}));
    EXPECT_EQ(Time::Scale(), 1.f);
    EXPECT_TRUE(Ads().IsRvAvailable());
}

/// A player who closes a video early and at once taps the button that offers one: the first video's ending has not
/// reached the game yet, and the second must not be asked of a test store that has nothing loaded. No error is logged.
TEST_F(AdsJourney, AVideoAskedForAsTheLastOneClosesIsNotAFailure) {
    StartEmptyMatch({});
    ShowVideo();
    _game->Wait(1.f);
    _game->Tap("CloseAd");
    _game->Wait(0.05f);
    ShowVideo();
    _game->Wait(0.5f);
    ShowVideo();
    _game->Wait(4.f);
    ASSERT_GE(_results.size(), 2U);
    EXPECT_FALSE(_results.front()) << "closed early";
    EXPECT_EQ(Time::Scale(), 1.f);
}

TEST_F(AdsJourney, AVideoThatHangsFailsOnceAndTheNextOneWorks) {
    Boot(1);
    const auto mediation = AdsManager::Adapter().Platform().As<Sdk::LocalMediation>();
    mediation->SetFault(AdFormat::RewardedVideo, Fault::Hang);
    ShowVideo();
    _game->Wait(89.f);
    EXPECT_TRUE(_results.empty());
    _game->Wait(8.f);
    EXPECT_EQ(_results, std::vector{false});

    mediation->SetFault(AdFormat::RewardedVideo, Fault::None);
    ShowVideo();
    _game->Wait(3.2f);
    EXPECT_EQ(_results, (std::vector{false, true}));
}

TEST_F(AdsJourney, AsShippedANewPlayerSeesNoInterstitialHoweverLongTheyPlay) {
    StartEmptyMatch({});
    _game->Suspend(3600);
    EXPECT_FALSE(ServiceController::Get<GameManager>()->InterstitialWouldShow(false, "After_Game_Complete"));
    EXPECT_EQ(Sdk::AnalyticsStorageHelper::GetGameCount(), 1);
}

/// The banner's texts as the player sees them.
std::vector<std::string> BannerTexts() {
    std::vector<std::string> texts;
    for (const CanvasSighting& text : CanvasQuery::Texts()) {
        if (text.path.starts_with("Ads/Banner")) {
            texts.push_back(text.text);
        }
    }
    return texts;
}

Handle<Button> BannerCard() {
    return Sdk::AdCanvas::Instance().Owner().Find("Banner/Card")->Get<Button>();
}

/// How far above the window's bottom edge the lowest button of the game's starts, in pixels; the banner's own and a
/// control that fills the screen aside.
float LowestButtonsGap() {
    float lowest = Screen::Size().y;
    for (const CanvasSighting& button : CanvasQuery::Buttons()) {
        if (!button.path.starts_with("Ads/") && button.rect.width < Screen::Size().x) {
            lowest = std::min(lowest, button.rect.y);
        }
    }
    return lowest;
}

/// The longest that a banner which found nothing waits before it is loaded again.
constexpr float BannerRetrySeconds = 65.f;

/// The banner's height in pixels.
float BannerPixels() {
    return Screen::Size().y * Sdk::AdCanvas::BannerHeight / Kit::Theme::ScreenHeight;
}

// The desktop's banners are the game's own, and a tap on one in a match would take the player out of it: the match
// asks for its banner, finds nothing, and keeps its full height.
TEST_F(AdsJourney, AsShippedAMatchsBannerFindsNothingAndTheMatchKeepsItsFullHeight) {
    StartEmptyMatch({});
    _game->Wait(1.f);
    ASSERT_TRUE(AdsManager::GetBanner().IsShowing()) << "the match asked for its banner";
    EXPECT_FALSE(AdsManager::GetBanner().IsOnScreen());
    EXPECT_THAT(BannerTexts(), testing::IsEmpty());
    const auto pause = CanvasQuery::FindButton("PauseButton");
    ASSERT_TRUE(pause);
    EXPECT_LT(pause->rect.y, BannerPixels()) << "the pause button stands in the banner's room";
    Look("no-banner");

    // The news of a mission stands over the map.
    const Handle<GameplayMinimapView> map = Scenes::FindFirst<GameplayMinimapView>();
    const Handle<GameplaySkinNotificationView> news =
        Scenes::FindFirst<GameplaySkinNotificationView>(Search::IncludeInactive);
    const Handle<MissionsNotificationView> missions =
        Scenes::FindFirst<MissionsNotificationView>(Search::IncludeInactive);
    ASSERT_TRUE(map && news && missions);
    news->Announce("Get a second chance");
    missions->ShowInGameMissionCompleted(nullptr);
    _game->Wait(0.6f);
    const Node& screen = map->Owner();
    const Rect mapArea = RectTransform::Of(*screen.Find("Corner")).ExtentIn(screen);
    for (const Handle<Node> card : {news->Owner().Find("ChestBanner"), missions->Owner().Find("Banner")}) {
        ASSERT_TRUE(card && card->ActiveInHierarchy());
        const Rect area = RectTransform::Of(*card).ExtentIn(screen);
        EXPECT_GE(area.y, mapArea.y + mapArea.height) << card->Name() << " covers the map";
    }
    Look("news-over-the-map");

    Match().TerminateGameWithoutProgress();
    ASSERT_TRUE(_game->WaitUntil([] { return !Match().IsInGame(); }, 5.f));
    _game->Wait(1.f);
    EXPECT_FALSE(AdsManager::GetBanner().IsShowing());
}

TEST_F(AdsJourney, OnTheMenusTheBannerLeadsToTheTeamBattleWhileItRunsAndLeavesAMatchAlone) {
    Configure(R"({"TeamBattleConfig": {"IsEnabled": true, "FirstTimeAppearance": 0, "Crons": ["0 0 * * 1"]}})");
    ConfigureVariant("banners");
    StartEmptyMatch({});
    _game->Wait(1.f);
    EXPECT_FALSE(AdsManager::GetBanner().IsOnScreen()) << "no way out of a match";
    EXPECT_THAT(BannerTexts(), testing::IsEmpty());
    EXPECT_LT(LowestButtonsGap(), BannerPixels()) << "the match keeps its full height";

    Match().TerminateGameWithoutProgress();
    ASSERT_TRUE(_game->WaitUntil([] { return !Match().IsInGame(); }, 5.f));
    _game->Wait(1.f);
    // A banner that found nothing as the game started is loaded again after a growing wait, as the SDK does.
    ASSERT_TRUE(_game->WaitUntil([] { return AdsManager::GetBanner().IsOnScreen(); }, BannerRetrySeconds))
        << "on the menus, the banner fills";
    EXPECT_GE(LowestButtonsGap(), BannerPixels()) << "the home's bar stands over the banner";
    EXPECT_THAT(BannerTexts(), testing::ElementsAre("Team Battle", "Paint the arena with your team!", "AD"));
    EXPECT_TRUE(BannerCard()->IsInteractable());
    Look("banner-on-the-menus");
    const auto ui = ServiceController::Get<UIController>();
    ASSERT_FALSE(ui->TryGetCurrentScreen<TeamBattleScreenViewV2>());
    _game->Tap("Ads/Banner/Card");
    EXPECT_TRUE(
        _game->WaitUntil([&] { return static_cast<bool>(ui->TryGetCurrentScreen<TeamBattleScreenViewV2>()); }, 5.f));
    _game->Wait(0.5f);
    EXPECT_FALSE(AdsManager::GetBanner().IsOnScreen()) << "the battle's own screen has no banner for itself";
}

// The bonus round is a part of its match, which a tap on the battle's banner would leave.
TEST_F(AdsJourney, TheBonusRoundsBannerFindsNothingWhileABattleRuns) {
    Configure(R"({"TeamBattleConfig": {"IsEnabled": true, "FirstTimeAppearance": 0, "Crons": ["0 0 * * 1"]},
        "Corvel.BonusGame.BonusGameV2Config": {"BonusGameDuration": [6], "RvCountPerBonusGame": [-1]}})");
    StartEmptyMatch({});
    Local().DebugFillLevelCompletely();
    const auto ui = ServiceController::Get<UIController>();
    ASSERT_TRUE(_game->WaitUntil(
        [&] { return ui->CurrentScreen() && ui->CurrentScreen()->TypeName() == "BonusGameScreenView"; }, 5.f));
    _game->Wait(1.f);
    ASSERT_TRUE(AdsManager::GetBanner().IsShowing()) << "the round asked for its banner";
    EXPECT_FALSE(AdsManager::GetBanner().IsOnScreen());
    EXPECT_THAT(BannerTexts(), testing::IsEmpty());
    Look("bonus-round");
}

TEST_F(AdsJourney, PacingCoolsDownAfterEachAdAndCapsTheDay) {
    Configure(R"({"Corvel.AdaptiveFsFrequency.AdaptiveFsFrequencyConfig": {"FirstTimeAppearance": 0,
        "FSFirstSessionGracePeriod": 0, "FSSessionGracePeriod": 0, "FSMinGameDuration": 0, "FSDayImpressionCap": 1}})");
    Boot(1);
    const auto reason = [] { return Pacing().Evaluate({}, true, false).Reason; };
    ASSERT_EQ(reason(), Reason::Allowed);
    Pacing().ShowInterstitial({}, false, "After_Game_Complete", true);
    _game->Wait(0.6f);
    Look("interstitial");
    _game->Wait(1.6f);
    EXPECT_EQ(reason(), Reason::PreviousFsCooldown);
    Pacing().ResetAdaptiveCooldowns();
    EXPECT_EQ(reason(), Reason::DayImpressionCap);
    VandorStorage::SetString("AdaptiveFsFrequency.DayStamp", "20000101");
    EXPECT_EQ(reason(), Reason::Allowed);
    ShowVideo();
    _game->Wait(3.2f);
    EXPECT_EQ(reason(), Reason::PostRvCooldown);
}

TEST_F(AdsJourney, ABreakCountsDownOffersItsBoostShowsItsInterstitialAndResumesTheMatch) {
    ConfigureVariant("fixed-ad-pacing");
    ConfigureVariant("breaktime-offer");
    Configure(R"({"FSGracePeriodConfig": {"IsEnabled": false},
        "Corvel.BreaktimeWithTimer.BreaktimeWithTimerConfig": {"BreaktimeDuration": 4, "ClockShownDuration": 1}})");
    StartEmptyMatch({});
    AdsManager::SetInterstitialAdsDisplayConditions({.delayInSecondsBeforeFirstInterstitialAd = 0}, 0.f);
    std::vector<int> ticks;
    const auto timer = ServiceController::Get<BreaktimeTimerController>();
    timer->ClockBreakTimeTick.Subscribe([&](int secondsLeft) { ticks.push_back(secondsLeft); });

    ASSERT_TRUE(_game->WaitUntil([&] { return !ticks.empty(); }, 10.f));
    _game->Wait(0.3f);
    Look("clock");
    ASSERT_TRUE(_game->WaitUntil([] { return Match().IsPaused(); }, 10.f));
    _game->Wait(0.4f);
    Look("break");
    // A player without a hero's powers is offered to grow, and sees his own skin grow, not the mascot.
    ASSERT_EQ(Scenes::FindAll<PowersBreakTimePopupView>().size(), 1u);
    const auto popup = Scenes::FindAll<PowersBreakTimePopupView>().front();
    EXPECT_EQ(popup->CurrentPopupType(), PopupType::SuperSize);
    for (const auto& image : Scenes::FindAll<Image>()) {
        if (image->Owner().IsWithin(popup->Owner()) && image->Owner().ActiveInHierarchy()) {
            EXPECT_NE(image->GetSprite(), Art::Get("mascot")) << image->Owner().Name();
        }
    }
    // The break offers its boost first: declining it brings the interstitial.
    _game->Wait(3.f);
    _game->Tap("Decline");
    ASSERT_TRUE(_game->WaitUntil([] { return AdsManager::GetInterstitial().IsShowing(); }, 10.f));
    EXPECT_EQ(ticks, (std::vector{1, 0}));
    EXPECT_TRUE(Match().IsPaused());
    EXPECT_TRUE(_game->WaitUntil([] { return !Match().IsPaused(); }, 3.f));
    timer->ClockBreakTimeTick.Clear();
}

/// A break that falls due as another popup comes in: the break waits for the player to be done with it, rather than
/// stopping the match behind a popup that the interface refused.
TEST_F(AdsJourney, ABreakDueAsAnotherPopupComesInWaitsForItAndHoldsTheMatchOnlyUnderItsOwn) {
    ConfigureVariant("fixed-ad-pacing");
    ConfigureVariant("breaktime-offer");
    Configure(R"({"FSGracePeriodConfig": {"IsEnabled": false},
        "Corvel.TutorialBots.TutorialBotsConfig": {"IsEnabled": false},
        "Corvel.BreaktimeWithTimer.BreaktimeWithTimerConfig": {"BreaktimeDuration": 4, "ClockShownDuration": 1}})");
    StartEmptyMatch({});
    AdsManager::SetInterstitialAdsDisplayConditions({.delayInSecondsBeforeFirstInterstitialAd = 0}, 0.f);
    const auto ui = ServiceController::Get<UIController>();
    const auto timer = ServiceController::Get<BreaktimeTimerController>();
    const auto popup = [ui] {
        const auto open = ui->CurrentPopup();
        return open ? open->TypeName() : std::string();
    };
    bool isDue = false;
    timer->ClockBreakTimeTick.Subscribe([&](int secondsLeft) {
        if (secondsLeft == 0 && !std::exchange(isDue, true)) {
            ui->OpenPopup<ChaptersExplanationPopupView>({}).Forget();
        }
    });
    ASSERT_TRUE(_game->WaitUntil([&] { return isDue; }, 10.f));
    ASSERT_TRUE(_game->WaitUntil([&] { return popup() == "ChaptersExplanationPopupView"; }, 3.f)) << popup();
    _game->Wait(1.f);
    EXPECT_EQ(popup(), "ChaptersExplanationPopupView") << "the break leaves the player's popup open";
    EXPECT_FALSE(Match().IsPaused()) << "no break popup, no hold";

    ui->CloseCurrentPopup();
    ASSERT_TRUE(_game->WaitUntil([&] { return popup() == "PowersBreakTimePopupView"; }, 3.f)) << popup();
    EXPECT_TRUE(Match().IsPaused());
    _game->Wait(3.f);
    _game->Tap("Decline");
    ASSERT_TRUE(_game->WaitUntil([] { return AdsManager::GetInterstitial().IsShowing(); }, 10.f));
    EXPECT_TRUE(_game->WaitUntil([] { return !Match().IsPaused(); }, 5.f));
    timer->ClockBreakTimeTick.Clear();
}

// A hero's long match, as shipped once the grace is over: a break each stretch of play, as long as the match goes on.
// Each charge bought doubles the one before, and the offer says so.
TEST_F(AdsJourney, ALongMatchBreaksAtEachStretchAndEachChargeBoughtDoublesTheLast) {
    KeepBotsAway();
    Boot(1);
    // Past the games of the grace, where the ad pacing takes over the breaks.
    Sdk::AnalyticsStorageHelper::Increment(Sdk::AnalyticsCounter::Games, 12);
    ServiceController::Get<CharactersManager>()->SelectCharacter("cubby_char");
    CharacterPowersTutorialScreenView::SetSeenFlagTrue();
    Match().Play();
    ASSERT_TRUE(_game->WaitUntil([] { return Roster().MainPlayer() && Local().IsStarted(); }));
    Match().SetReadyToSpawnBots(false);
    Roster().KillBots(/*countAsKill=*/false);
    // The player stands still in its zone.
    Local().SetMovementEnabled(false, &Match());
    const auto charger = [] { return Local().GetCharacterController()->PowersCharger()->Multiplier(); };
    ASSERT_EQ(charger(), 1.f);

    ASSERT_TRUE(AdaptiveFsFrequencyService::IsEnabled());
    const auto stretch = static_cast<float>(AdaptiveFsFrequencyService::GetFSDuringGameInterval());
    const auto popup = [] {
        const auto popups = Scenes::FindAll<PowersBreakTimePopupView>();
        return popups.empty() ? Handle<PowersBreakTimePopupView>{} : popups.front();
    };
    for (int stop = 1; stop <= 5; ++stop) {
        SCOPED_TRACE(fmt::format("break {}", stop));
        const double played = Time::Now();
        ASSERT_TRUE(_game->WaitUntil([&] { return Match().IsPaused() && popup(); }, stretch + 5.f));
        EXPECT_NEAR(Time::Now() - played, stretch, 1.5);
        EXPECT_EQ(popup()->CurrentPopupType(), PopupType::ChargeFaster);
        const bool offersAgain = _game->Ui().Dump().find("Watch another video") != std::string::npos;
        EXPECT_EQ(offersAgain, stop > 1) << "the offer tells a charge bought from one to buy";
        _game->Wait(3.f);
        Look(fmt::format("break-{}", stop));
        if (stop <= 2) {
            _game->Tap("Use");
            ASSERT_TRUE(_game->WaitUntil([] { return !Match().IsPaused(); }, 10.f));
            EXPECT_EQ(charger(), stop == 1 ? 2.f : 4.f);
        } else {
            _game->Tap("Decline");
            ASSERT_TRUE(_game->WaitUntil([] { return !Match().IsPaused(); }, 10.f));
            EXPECT_EQ(charger(), 4.f) << "declining keeps what was bought";
        }
        // The bots that the match brings back keep away from the player, so that no death restarts the stretch.
        Match().SetReadyToSpawnBots(false);
        Roster().KillBots(/*countAsKill=*/false);
        _game->Wait(0.5f);
    }
    EXPECT_TRUE(Match().IsInGame()) << "the match went on through every break";
}

// With the menus' banner on and no battle to ask the player to, the banner has nothing, and home keeps its bar at the
// bottom, with no empty strip under it.
TEST_F(AdsJourney, AMenusBannerWithNothingToShowLeavesHomeItsFullHeight) {
    ConfigureVariant("banners");
    Boot(1);
    _game->Wait(2.f);
    EXPECT_TRUE(AdsManager::GetBanner().IsShowing());
    EXPECT_FALSE(AdsManager::GetBanner().IsOnScreen());
    EXPECT_LT(LowestButtonsGap(), BannerPixels());
    Look("no-banner-at-home");
}

TEST_F(AdsJourney, ALossIsReportedAsALossWhateverItsScore) {
    StartEmptyMatch({});
    const auto reports = std::make_shared<std::vector<Sdk::GameFinishedParameters>>();
    Sdk::AnalyticsManager::Events().OnGameFinishedEvent.Subscribe(
        [reports](const auto& game) { reports->push_back(game); });
    Match().FinishGame(40.f, /*win=*/false, {});
    _game->Wait(3.f);
    ASSERT_EQ(reports->size(), 1u);
    EXPECT_FALSE(reports->front().status);
    EXPECT_EQ(reports->front().score, 4000.f);
    EXPECT_TRUE(reports->front().eventContextProperties.contains("bots"));
}

TEST_F(AdsJourney, APurchaseOnTheFirstDayReportsEveryTierOnceAndEndsTheTracking) {
    Boot(1);
    const auto tiers = std::make_shared<std::vector<std::string>>();
    Sdk::AnalyticsManager::Events().OnTrackCustomEvent.Subscribe([tiers](const Sdk::CustomEventInfo& event) {
        if (event.Name.ends_with("User") && event.IsFor(Sdk::AnalyticsProvider::QuorvinAnalytics)) {
            tiers->push_back(event.Name);
        }
    });
    UserQualityController& quality = *ServiceController::Get<UserQualityController>();
    quality.IncreasePurchaseCount();
    _game->Wait(0.5f);
    // Every purchase threshold is 1, so each day's tiers are reached at once, lowest first.
    EXPECT_EQ(*tiers, (std::vector<std::string>{"d0okUser", "d0goodUser", "d0bestUser", "d1okUser", "d1goodUser",
                                                "d1bestUser", "d3okUser", "d3goodUser", "d3bestUser"}));

    quality.IncreasePurchaseCount();
    quality.IncreaseAdImpressions();
    ServiceController::Get<PlaytimeController>()->PlaytimeUpdated.Raise(100000);
    _game->Wait(0.5f);
    EXPECT_EQ(tiers->size(), 9u);
    EXPECT_TRUE(VandorStorage::GetBool("Quorvin_UserQuality_IsAllAnalyticsSent"));
    // The highest tier sent, by tracked day, in the two lists of a stored dictionary.
    EXPECT_EQ(VandorStorage::GetString("Quorvin_UserQuality_UserQuality.DayTierSent"),
              R"({"keys":[1,2,4],"values":[2,2,2]})");
}

} // namespace

} // namespace Corvel
