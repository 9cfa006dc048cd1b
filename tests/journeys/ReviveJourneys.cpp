#include "appservices/localization/LanguageManager.h"
#include "appservices/localization/SupportedLanguage.h"
#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "economy/Currency.h"
#include "economy/CurrencyAmount.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/data/Enum.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/object/Object.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/DeathReason.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/match/player/Player.h"
#include "journeys/HomeJourney.h"
#include "journeys/KeysRing.h"
#include "meta/home/GameAbandonmentController.h"
#include "meta/home/config/GameAbandonmentConfig.h"
#include "meta/home/config/GemReviveConfig.h"
#include "meta/home/revive/RevivePopupController.h"
#include "meta/home/statistics/StatisticsDataModel.h"
#include "meta/offers/ShopController.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "sdk/analytics/AnalyticsHelper.h"
#include "sdk/mediation/AdsManager.h"
#include "sdk/mediation/MediationAdapter.h"
#include "sdk/placeholder/LocalMediation.h"
#include "ui/kit/parts/KeyboardFocus.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace Corvel {

namespace {

class ReviveJourney : public HomeJourney {
protected:
    /// Even the first revive then costs 25 gems.
    void SellRevives() { Configure(R"({"GemReviveConfig": {"FirstReviveSink": "ge_06"}})"); }

    void Enter() {
        StartEmptyMatch({0.f, 0.f});
        Local().SetMovementEnabled(false, &Match());
    }

    /// The game in `language`, its texts settled, with `gems` to spend or none.
    void SpeakWithGems(SupportedLanguage language, std::optional<int> gems) {
        ServiceController::Get<LanguageManager>()->SetLanguage(language).Forget();
        _game->Wait(0.5f);
        if (gems) {
            CurrenciesController::SetCurrency(Currency::GE, *gems, /*broadcast=*/true);
        }
    }

    void DieAndSeeTheOffer(const Handle<IPlayer>& killer = {}) {
        Local().SetZonePercent(42.7f);
        Local().Die({.Reason = DeathReason::hit_trail, .Killer = killer, .IsTakingTerritory = false});
        ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup() == "RevivePopupView"; }, 3.f));
        _game->Wait(1.f);
    }

    /// Dies where the keys steered, and sees the ring stand on `answer` as the offer shows, without a Tab.
    void DieByKeysAndSeeTheRingOn(std::string_view answer, const DeathOptions& death) {
        _game->Press(Key::Left);
        Local().Die(death);
        ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup() == "RevivePopupView"; }, 3.f));
        _game->Wait(0.3f);
        const auto button = CanvasQuery::FindButton(answer);
        ASSERT_TRUE(button) << answer;
        const std::optional<Rect> ring = KeysRing::Where();
        ASSERT_TRUE(ring) << "the ring shows on the offer's answer without a Tab";
        EXPECT_TRUE(ring->Contains(button->rect.Center())) << "the ring stands on " << answer;
    }

    /// Frame by frame for a second after Enter took the offer's video: the ring leaves with the offer that handed over
    /// to the video's card, and stands over nothing of the card but its own controls.
    void ExpectNoRingOverTheVideo(std::string_view moment) {
        int framesOver = 0;
        for (int frame = 0; frame < 60; ++frame) {
            _game->Wait(1.f / 60.f);
            const std::string ring = KeysRing::Path();
            const bool isOver =
                CanvasQuery::FindButton("CloseAd") && KeysRing::Shows() && ring.find("AdCard") == std::string::npos;
            if (isOver && ++framesOver == 1) {
                Look(fmt::format("ring-over-the-video-{}", moment));
                ADD_FAILURE() << "the ring stands on " << (ring.empty() ? "what Enter pressed" : ring)
                              << " over the video's card, " << frame + 1 << " frames after Enter";
            }
        }
    }

    static bool IsPlaying() { return Match().IsInGame() && !Match().IsPaused() && !Local().IsDead(); }
    static int Deaths() { return StatisticsDataModel::Instance().TotalDeaths(); }
};

TEST_F(ReviveJourney, ThePriceFollowsTheRevivesAndThePaint) {
    Boot(1);
    GemReviveConfig& config = FeatureManager::Configuration().GemRevive.Config();
    config.AdaptiveMultipliers = {1.f, 1.5f, 2.f};
    CurrenciesController::SetCurrency(Currency::GE, 70, /*broadcast=*/false);
    constexpr CurrencyAmount Video{Currency::RV, 1};
    const struct {
        bool IsContextual;
        int Revive;
        float Paint;
        CurrencyAmount Price;
    } cases[] = {{false, 1, 42.7f, Video},
                 {false, 2, 42.7f, {Currency::GE, 42}},
                 {false, 3, 40.f, {Currency::GE, 60}},
                 {false, 9, 40.f, {Currency::GE, 80}},
                 {false, 2, 0.6f, {Currency::GE, 1}},
                 {false, 2, -1.f, {Currency::GE, 15}},
                 {true, 1, 40.f, {Currency::GE, 40}},
                 {true, 2, 40.f, {Currency::GE, 60}},
                 {true, 3, 40.f, Video}};
    for (const auto& [isContextual, revive, paint, price] : cases) {
        config.ContextualCost = isContextual;
        EXPECT_EQ(RevivePopupController::GetCost(revive, paint), price)
            << isContextual << ' ' << revive << ' ' << paint;
    }
}

TEST_F(ReviveJourney, OnlyAVideoWatchedToItsEndRevives) {
    Enter();
    DieAndSeeTheOffer(SpawnBot({20.f, 20.f}));
    Look("revive-video");
    _game->Wait(3.f);
    Tap("Video");
    Tap("CloseAd");
    _game->Wait(2.5f);
    ASSERT_EQ(CurrentPopup(), "RevivePopupView") << "the countdown starts again";
    EXPECT_FALSE(IsPlaying());

    Tap("Video");
    EXPECT_TRUE(_game->WaitUntil(IsPlaying, 6.f));
    EXPECT_EQ(Match().RvReviveCount(), 1);
    EXPECT_EQ(Gems(), 35);
}

TEST_F(ReviveJourney, WithoutAVideoTheImprovedOfferWaitsOrAsksForGems) {
    Configure(R"({"Corvel.Features.RvUxImprovements.RvUxImprovementsConfig": {"IsEnabled": true},
                  "GemReviveConfig": {"ContextualCost": true}})");
    Enter();
    const auto mediation = Sdk::AdsManager::Adapter().Platform().As<Sdk::LocalMediation>();
    mediation->SetFault(Sdk::AdFormat::RewardedVideo, Sdk::LocalMediation::Fault::NoFill);
    ServiceController::Get<QuorvinTallixWrapper>()->ShowRv({}, Placement::debug);
    _game->Wait(4.f);

    DieAndSeeTheOffer();
    _game->Wait(7.f);
    EXPECT_EQ(CurrentPopup(), "RevivePopupView");
    Look("revive-waiting");
    // One for each load that found no video.
    ExpectErrors(4);
    FeatureManager::Configuration().GemRevive.Config().ContextualCost = false;
    EXPECT_EQ(RevivePopupController::GetCost(1, 42.7f), (CurrencyAmount{Currency::GE, 42}));
}

TEST_F(ReviveJourney, GemsBuyARevivalThatTakesBackOnlyACountedDeath) {
    SellRevives();
    Enter();
    CurrenciesController::SetCurrency(Currency::GE, 100, /*broadcast=*/true);
    DieAndSeeTheOffer(SpawnBot({20.f, 20.f}));
    EXPECT_EQ(Deaths(), 1);
    Look("revive-gems");
    Tap("Gems");
    EXPECT_TRUE(_game->WaitUntil(IsPlaying, 3.f));
    EXPECT_EQ(Gems(), 75);
    EXPECT_EQ(Deaths(), 0);

    _game->Wait(1.f);
    DieAndSeeTheOffer();
    FeatureManager::Configuration().GemRevive.Config().GemCostPerPaint = 1.5f;
    Tap("Gems");
    EXPECT_EQ(Gems(), 75 - 42) << "the price that was shown";
    EXPECT_EQ(Deaths(), 0);
}

TEST_F(ReviveJourney, AnOfferThatRunsOutOrIsDeclinedEndsTheMatch) {
    SellRevives();
    enum class Way { Tap, Escape, RunOut, RunOutAfterLookingElsewhere };
    for (const Way way : {Way::Tap, Way::Escape, Way::RunOut, Way::RunOutAfterLookingElsewhere}) {
        Enter();
        DieAndSeeTheOffer();
        if (way == Way::Tap) {
            Tap("Decline");
        } else if (way == Way::Escape) {
            _game->Press(Key::Escape);
        } else {
            if (way == Way::RunOutAfterLookingElsewhere) {
                // The offer waits for a window that has lost the focus, and gives back what was left of it.
                _game->Focus(false);
                _game->Wait(10.f);
                EXPECT_EQ(CurrentPopup(), "RevivePopupView");
                _game->Focus(true);
            }
            _game->Wait(3.5f);
            EXPECT_EQ(CurrentPopup(), "RevivePopupView");
        }
        EXPECT_TRUE(Reaches("LevelEnd", 4.f));
        EXPECT_EQ(Gems(), 35);
    }
}

// "No, thanks" comes half a second after the offer, and takes Escape as soon as it shows; an Escape before it, while
// the offer comes in, is no answer to an offer not yet seen.
TEST_F(ReviveJourney, EscapeDeclinesOnceNoThanksShowsAndNotBefore) {
    SellRevives();
    for (const bool isEarly : {true, false}) {
        Enter();
        Local().SetZonePercent(42.7f);
        Local().Die({.Reason = DeathReason::hit_trail, .IsTakingTerritory = false});
        ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup() == "RevivePopupView"; }, 3.f));
        if (isEarly) {
            _game->Wait(0.3f);
            _game->Press(Key::Escape);
            _game->Wait(0.5f);
            EXPECT_EQ(CurrentPopup(), "RevivePopupView") << "the offer stands";
            EXPECT_TRUE(Match().IsWaitingForRevive());
            _game->Press(Key::Escape);
        } else {
            // The words are fading in.
            _game->Wait(0.58f);
            _game->Press(Key::Escape);
        }
        EXPECT_TRUE(Reaches("LevelEnd", 2.f)) << (isEarly ? "the Escape once it showed" : "the first Escape");
        EXPECT_EQ(Gems(), 35);
    }
}

TEST_F(ReviveJourney, OverTheMatchTheArrowsReachTheGemsAndEnterBuysTheRevival) {
    SellRevives();
    Enter();
    CurrenciesController::SetCurrency(Currency::GE, 100, /*broadcast=*/true);
    DieAndSeeTheOffer();
    const auto ring = [] {
        const Handle<Node> focused = Kit::KeyboardFocus::Focused();
        return focused ? focused->Name() : std::string{};
    };
    // The ring rests on the gems, which Enter takes: the arrows go on from there, and come back.
    for (const auto& [arrow, name] : {std::pair{Key::Down, "Decline"}, std::pair{Key::Up, "Gems"}}) {
        for (int press = 0; press < 4 && ring() != name; ++press) {
            _game->Press(arrow);
            _game->Wait(0.3f);
        }
        ASSERT_EQ(ring(), name) << "the arrows move the ring over the stopped match";
    }
    _game->Press(Key::Enter);
    EXPECT_TRUE(_game->WaitUntil(IsPlaying, 3.f));
    EXPECT_LT(Gems(), 100);
}

// A revive journey played one way or another, in a language that reads from the left and in one that reads from the
// right; its sittings are named by the way and the language.
class ReviveJourneyInALanguage : public ReviveJourney,
                                 public testing::WithParamInterface<std::tuple<bool, SupportedLanguage>> {
public:
    static auto Sittings() {
        return testing::Combine(testing::Bool(),
                                testing::Values(SupportedLanguage::English, SupportedLanguage::Arabic));
    }
    static auto Names(std::string_view whenTrue, std::string_view whenFalse) {
        return [=](const testing::TestParamInfo<ParamType>& info) {
            return std::string(std::get<0>(info.param) ? whenTrue : whenFalse) +
                   std::string(Enum::Name(std::get<1>(info.param)));
        };
    }
};

// The offer is the match's own question, put as the player dies: where the keys steered, the ring stands on its one
// answer as it shows, and Enter takes it at once, by video or by gems, in a language that reads from the left and in
// one that reads from the right.
class ReviveByEnterJourney : public ReviveJourneyInALanguage {};

TEST_P(ReviveByEnterJourney, EnterTakesTheOfferAsItShowsWithTheRingOnItsButton) {
    const auto [isPaid, language] = GetParam();
    if (isPaid) {
        SellRevives();
    }
    Enter();
    SpeakWithGems(language, 100);
    Local().SetZonePercent(42.7f);
    ASSERT_NO_FATAL_FAILURE(DieByKeysAndSeeTheRingOn(isPaid ? "Gems" : "Video",
                                                     {.Reason = DeathReason::hit_trail, .IsTakingTerritory = false}));
    _game->Press(Key::Enter);
    if (!isPaid) {
        ExpectNoRingOverTheVideo(fmt::format("resting-{}", Enum::Name(language)));
    }
    EXPECT_TRUE(_game->WaitUntil(IsPlaying, isPaid ? 3.f : 8.f)) << "Enter 0.3 s after the offer showed";
    EXPECT_EQ(Gems(), isPaid ? 75 : 100);
    EXPECT_EQ(Match().RvReviveCount(), isPaid ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(PricesAndLanguages, ReviveByEnterJourney, ReviveJourneyInALanguage::Sittings(),
                         ReviveJourneyInALanguage::Names("Gems", "Video"));

// The ring brought onto the offer's video by Tab, and Enter: the offer hands over to the video's card, and the ring
// leaves with it, from the left and from the right, on a tall screen and on the smallest.
class RingHandOverJourney : public ReviveJourney,
                            public testing::WithParamInterface<std::tuple<SupportedLanguage, Vector2Int>> {};

TEST_P(RingHandOverJourney, TheRingLeavesWithTheOfferAsItHandsOverToTheVideo) {
    const auto [language, size] = GetParam();
    _screenSize = size;
    Enter();
    SpeakWithGems(language, std::nullopt);
    Local().SetZonePercent(42.7f);
    ASSERT_NO_FATAL_FAILURE(
        DieByKeysAndSeeTheRingOn("Video", {.Reason = DeathReason::hit_trail, .IsTakingTerritory = false}));
    ASSERT_TRUE(KeysRing::StrikeUntil(*_game, Key::Tab, "Video")) << "Tab puts the ring on the offer's video";
    const std::string sitting = fmt::format("{}-{}x{}", Enum::Name(language), size.x, size.y);
    _game->Press(Key::Enter);
    ExpectNoRingOverTheVideo(fmt::format("tabbed-{}", sitting));
    Look(fmt::format("video-after-enter-{}", sitting));
    EXPECT_TRUE(_game->WaitUntil(IsPlaying, 8.f)) << "the video revives";
    EXPECT_EQ(Match().RvReviveCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndScreens, RingHandOverJourney,
                         testing::Values(std::tuple{SupportedLanguage::English, Vector2Int{540, 960}},
                                         std::tuple{SupportedLanguage::Arabic, Vector2Int{225, 400}}),
                         [](const testing::TestParamInfo<std::tuple<SupportedLanguage, Vector2Int>>& info) {
                             const Vector2Int size = std::get<1>(info.param);
                             return fmt::format("{}{}x{}", Enum::Name(std::get<0>(info.param)), size.x, size.y);
                         });

// A match's first death is offered back for a video, its second for gems: each taken by Enter as it shows, the match
// goes on, the same match, with what the player had painted.
class TwoRevivesJourney : public ReviveJourneyInALanguage {};

TEST_P(TwoRevivesJourney, AVideoAndThenGemsTakeTwoDeathsBackInOneMatchByEnter) {
    const auto [isAfterALevelEnd, language] = GetParam();
    if (isAfterALevelEnd) {
        // As most matches come: the one before lost, its level end goes on to the next by itself.
        LoseAndClaimUpToTheNextGame();
        ASSERT_TRUE(_game->WaitUntil([] { return IsPlaying() && Local().IsStarted(); }, 10.f));
        Local().SetMovementEnabled(false, &Match());
        Match().SetReadyToSpawnBots(false);
    } else {
        Enter();
    }
    SpeakWithGems(language, 100);
    const auto dieAndTakeTheOffer = [&](std::string_view answer) {
        ASSERT_NO_FATAL_FAILURE(DieByKeysAndSeeTheRingOn(
            answer, {.Reason = DeathReason::hit_own_trail, .Killer = Local(), .IsTakingTerritory = false}));
        Look(fmt::format("offer-{}-{}", answer, Enum::Name(language)));
        // As a keyboard sends a quick press: down and up before the next frame.
        Input::PostKey(Key::Enter, true);
        Input::PostKey(Key::Enter, false);
        ASSERT_TRUE(_game->WaitUntil(IsPlaying, 8.f)) << answer << " taken by Enter";
    };
    const int matches = AnalyticsHelper::GetGameCount();
    Local().SetZonePercent(42.7f);
    ASSERT_NO_FATAL_FAILURE(dieAndTakeTheOffer("Video"));
    EXPECT_EQ(Match().RvReviveCount(), 1);
    EXPECT_EQ(Gems(), 100);
    _game->Wait(1.f);
    Local().SetZonePercent(12.4f);
    ASSERT_NO_FATAL_FAILURE(dieAndTakeTheOffer("Gems"));
    EXPECT_EQ(Match().GemReviveCount(), 1);
    EXPECT_EQ(Gems(), 100 - 12) << "the paint's price";
    _game->Wait(1.f);
    EXPECT_TRUE(IsPlaying()) << "the match goes on";
    EXPECT_EQ(AnalyticsHelper::GetGameCount(), matches) << "the same match";
    EXPECT_EQ(Match().TotalReviveCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(WhereTheMatchComesFromAndLanguages, TwoRevivesJourney, ReviveJourneyInALanguage::Sittings(),
                         ReviveJourneyInALanguage::Names("AfterALevelEnd", "FirstMatch"));

TEST_F(ReviveJourney, TheStickThatSteeredMovesNoRingOverTheOfferUntilItHasComeBack) {
    SellRevives();
    Enter();
    CurrenciesController::SetCurrency(Currency::GE, 100, /*broadcast=*/true);
    _game->Steer(270.f);
    _game->Wait(0.5f);
    DieAndSeeTheOffer();
    EXPECT_FALSE(Kit::KeyboardFocus::Focused()) << "the stick held down since the match ran moves no ring";
    _game->Steer(std::nullopt);
    _game->Wait(0.1f);
    _game->Steer(270.f);
    _game->Wait(0.1f);
    _game->Steer(std::nullopt);
    EXPECT_TRUE(Kit::KeyboardFocus::Focused()) << "leant again, it does";
    EXPECT_EQ(CurrentPopup(), "RevivePopupView");
}

TEST_F(ReviveJourney, AnArrowHeldDownFromSteeringRepeatsOverTheOfferWithoutMovingTheRing) {
    SellRevives();
    Enter();
    CurrenciesController::SetCurrency(Currency::GE, 100, /*broadcast=*/true);
    Input::PostKey(Key::Down, true);
    _game->Wait(0.5f);
    DieAndSeeTheOffer();
    for (int repeat = 0; repeat < 10; ++repeat) {
        // Posting a key that is down is its repeat.
        Input::PostKey(Key::Down, true);
        _game->Wait(0.1f);
    }
    EXPECT_FALSE(Kit::KeyboardFocus::Focused()) << "the arrow's repeats since the match ran move no ring";
    Input::PostKey(Key::Down, false);
    _game->Wait(0.1f);
    _game->Press(Key::Down);
    EXPECT_TRUE(Kit::KeyboardFocus::Focused()) << "pressed again, it does";
}

TEST_F(ReviveJourney, MissingGemsAreOfferedAndTheOfferComesBack) {
    SellRevives();
    Enter();
    CurrenciesController::SetCurrency(Currency::GE, 5, /*broadcast=*/true);
    DieAndSeeTheOffer();
    Tap("Gems");
    ASSERT_EQ(CurrentPopup(), "NotEnoughPopUpView");
    Look("not-enough-gems");
    Tap("Product1/Take");
    Look("test-store");
    Tap("Cancel");
    EXPECT_EQ(Gems(), 5);

    Tap("Product1/Take");
    Tap("Buy");
    EXPECT_TRUE(ShopController::IsSpender());
    _game->Wait(0.7f);
    Tap("Gems");
    EXPECT_TRUE(_game->WaitUntil(IsPlaying, 3.f));
    EXPECT_EQ(Gems(), 5 + 40 - 25);
}

TEST_F(ReviveJourney, WithoutThatPopupTheStoreSellsTheGemsAtOnce) {
    SellRevives();
    ConfigureVariant("classic-home");
    Enter();
    CurrenciesController::SetCurrency(Currency::GE, 5, /*broadcast=*/true);
    DieAndSeeTheOffer();
    for (const std::string_view answer : {"Cancel", "Buy"}) {
        Tap("Gems");
        ASSERT_TRUE(Reaches("Test store"));
        Tap(answer);
    }
    EXPECT_TRUE(_game->WaitUntil(IsPlaying, 3.f));
    EXPECT_EQ(Gems(), 5 + 40 - 25);
}

TEST_F(ReviveJourney, OnlyALongAbsenceAbandonsTheMatchAndItOffersARevive) {
    SellRevives();
    Enter();
    _game->Suspend(119.0);
    _game->Wait(0.5f);
    EXPECT_TRUE(Match().IsPaused()) << "a return counts down";
    EXPECT_TRUE(_game->WaitUntil(IsPlaying, 3.f));

    _game->Suspend(120.0);
    _game->Wait(1.f);
    ASSERT_EQ(CurrentPopup(), "RevivePopupView") << "however little was painted";
    _game->Suspend(600.0);
    Tap("Gems");
    EXPECT_TRUE(_game->WaitUntil(IsPlaying, 3.f));
    EXPECT_EQ(GameAbandonmentController::LastAbandonmentOutcome, AbandonmentOutcome::Revive);
}

TEST_F(ReviveJourney, LeavingThroughABannerNeverAbandonsTheMatch) {
    SellRevives();
    Enter();
    Sdk::AdsManager::Adapter().Platform()->BannerEvents.Clicked.Raise();
    _game->Suspend(600.0);
    EXPECT_TRUE(_game->WaitUntil(IsPlaying, 4.f));
    EXPECT_FALSE(GameAbandonmentController::LastAbandonmentOutcome.has_value());

    _game->Suspend(600.0);
    _game->Wait(1.f);
    EXPECT_EQ(CurrentPopup(), "RevivePopupView") << "the next absence counts again";
}

TEST_F(ReviveJourney, AnAbandonedMatchCanGoToItsLevelEnd) {
    Configure(R"({"Corvel.GameAbandonment.GameAbandonmentConfig": {"Outcome": "LevelEnd"}})");
    Enter();
    _game->Suspend(120.0);
    EXPECT_TRUE(Reaches("LevelEnd", 4.f));
}

} // namespace

} // namespace Corvel
