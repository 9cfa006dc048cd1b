#include "appservices/localization/LanguageManager.h"
#include "appservices/localization/SupportedLanguage.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "economy/Currency.h"
#include "economy/EconomyController.h"
#include "engine/canvas/RectTransform.h"
#include "engine/input/Key.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/text/TextLayout.h"
#include "features/FeatureManager.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "journeys/HomeJourney.h"
#include "journeys/ScreenReads.h"
#include "meta/home/HomeScreenView.h"
#include "meta/levelend/LevelEndScreenView.h"
#include "meta/missions/XPRoadController.h"
#include "meta/missions/XPRoadMainMenuButton.h"
#include "meta/missions/xproad/XPForLoopsController.h"
#include "meta/missions/xproad/XPRoadBadgeView.h"
#include "meta/missions/xproad/XPRoadLeaderboardView.h"
#include "meta/missions/xproad/XPRoadProgressView.h"
#include "meta/missions/xproad/XPRoadRankUpScreen.h"
#include "meta/missions/xproad/XPRoadScreenView.h"
#include "meta/missions/xproad/XPRoadStepView.h"
#include "sdk/ads/Placement.h"
#include "ui/framework/UIController.h"
#include "ui/kit/Theme.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace Corvel {
namespace {

class XPRoadJourney : public HomeJourney {
protected:
    static XPRoadController& Road() { return *ServiceController::Get<XPRoadController>(); }

    static std::vector<int> Pending() {
        std::vector<int> indices;
        for (const XPRoadStepModel& step : Road().CompletedSteps()) {
            indices.push_back(step.Index);
        }
        return indices;
    }

    static void AddXp(int amount) { CurrenciesController::AddCurrency(Currency::XP, amount, Placement::debug); }

    static bool IsRoadOpen() {
        return static_cast<bool>(ServiceController::Get<UIController>()->TryGetCurrentScreen<XPRoadScreenView>());
    }

    /// Home, then 4,000 XP, then the road opened from its card: whether it opened.
    bool OpenRoadWithXp() {
        OpenHome();
        AddXp(4000);
        _game->Wait(2.f);
        Tap("XpRoad/Face/Card");
        return _game->WaitUntil(IsRoadOpen);
    }
};

TEST_F(XPRoadJourney, XpFillsTheRoadAndItsRankUpClaimsTheStepsReached) {
    OpenHome();
    EXPECT_FALSE(Road().IsEnabled()) << "no country conquered and no XP yet";
    const auto home = ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>();
    ASSERT_TRUE(home);
    EXPECT_FALSE(home->XpButton()->IsXpButtonVisible());

    AddXp(4000);
    _game->Wait(2.f);
    ASSERT_TRUE(Road().IsModelLoaded());
    EXPECT_EQ(Road().CurrentStepIndex(), 4);
    EXPECT_EQ(Road().CurrentRankId(), "rank_1");
    EXPECT_EQ(Pending(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(home->XpButton()->IsXpButtonVisible());
    EXPECT_TRUE(Reaches("Claim!"));
    Look("button");

    Tap("XpRoad/Face/Card");
    ASSERT_TRUE(_game->WaitUntil(IsRoadOpen));
    ASSERT_TRUE(Reaches("Tap to continue", 8.f));
    EXPECT_TRUE(Shows("Shell\u00A0II"));
    EXPECT_TRUE(Shows("Top 85% of players"));
    Look("rankup");
    // A keyboard player goes on with Enter or Escape, as a tap anywhere would: no other way leads out.
    _game->Press(Key::Escape);
    _game->Wait(2.f);
    EXPECT_TRUE(Pending().empty());
    for (int index = 0; index <= 4; ++index) {
        EXPECT_TRUE(Road().Model()->Steps[static_cast<std::size_t>(index)].IsCompleted()) << index;
    }
    EXPECT_FALSE(Road().Model()->Steps[5].IsCompleted());
    EXPECT_TRUE(Road().IsFTUEComplete());
    EXPECT_EQ(Road().CachedStateOnXPRoadVisited().XpBalance(), 4000);
    Look("road");

    // At the top of the road, the block of locked steps ends inside the list, above the highest step.
    const auto road = ServiceController::Get<UIController>()->TryGetCurrentScreen<XPRoadScreenView>();
    ASSERT_TRUE(road);
    const auto steps = road->Owner().GetInChildren<XPRoadProgressView>();
    steps->SetScrollPosition(0.f);
    _game->Wait(0.5f);
    const Handle<XPRoadStepView> highest = steps->GetRewardStepView(Road().Steps().back().Index);
    ASSERT_TRUE(highest);
    const auto topOf = [](const Node& node) { return node.Get<RectTransform>()->WorldCorners()[1].y; };
    EXPECT_LT(topOf(*highest->Owner().Find("Locked")), topOf(*highest->Owner().Parent()));
    // A locked block reaches into the step below it, whose title stands over it: each step draws after the one above.
    int above = -1;
    for (int index = Road().Steps().back().Index; index >= 0; --index) {
        const Handle<XPRoadStepView> step = steps->GetRewardStepView(index);
        if (!step) {
            continue;
        }
        EXPECT_GT(step->Owner().SiblingIndex(), above) << "step " << index;
        above = step->Owner().SiblingIndex();
        // Reached or not, its words are white over the dark pills, where a mid blue did not read.
        for (const Handle<Label>& label : step->Owner().GetAllInChildren<Label>()) {
            EXPECT_EQ(label->GetColor().WithAlpha(1.f), Colors::White) << "step " << index << ": " << label->Text();
        }
    }
    Look("top");

    Tap("Leaderboard");
    EXPECT_TRUE(Reaches("Shell league"));
    const auto board = road->Owner().GetInChildren<XPRoadLeaderboardView>();
    ASSERT_TRUE(board);
    ASSERT_EQ(board->Entries().size(), 100u);
    const auto& you = board->Entries()[static_cast<std::size_t>(board->LocalPlayerIndex())];
    EXPECT_EQ(you.XpValue, 4000);
    EXPECT_TRUE(std::ranges::is_sorted(board->Entries(), std::ranges::greater{},
                                       &XPRoadLeaderboardView::XPRoadLeaderboardEntry::XpValue));
    EXPECT_TRUE(VandorStorage::HasKey(XPRoadLeaderboardView::CachedTopPlayersKey));
    Look("leaderboard");
    // Read from the right, the title still names the league.
    ServiceController::Get<LanguageManager>()->SetLanguage(SupportedLanguage::Arabic).Forget();
    _game->Wait(0.5f);
    board->Show(*Road().CurrentStep(), 4000).Forget();
    _game->Wait(0.5f);
    EXPECT_TRUE(Shows("دوري")) << _game->Ui().Dump();
    Look("leaderboard-ar");
    ServiceController::Get<LanguageManager>()->SetLanguage(SupportedLanguage::English).Forget();
    _game->Wait(0.5f);

    // The first places keep their names while the player stays where it was, and are made anew once it moves.
    const std::string first = board->Entries()[0].PlayerName;
    const XPRoadStepModel& current = *Road().CurrentStep();
    board->ClearLeaderboard();
    board->GenerateLeaderboard(current, 4000);
    EXPECT_EQ(board->Entries()[0].PlayerName, first);
    const int index = board->LocalPlayerIndex();
    board->GenerateLeaderboard(current, 5000);
    EXPECT_LT(board->LocalPlayerIndex(), index);
    EXPECT_EQ(board->Entries()[static_cast<std::size_t>(board->LocalPlayerIndex())].XpValue, 5000);
    EXPECT_TRUE(board->HasProgress);
    // The rank spans 2620 to the next rank's 7140, less 100.
    for (const auto [xp, place] : {std::pair{2620, 99}, {7040, 0}, {9000, 0}}) {
        board->GenerateLeaderboard(current, xp);
        EXPECT_EQ(board->LocalPlayerIndex(), place) << xp;
    }

    _game->Press(Key::Escape);
    _game->Wait(0.5f);
    Tap("XPRoad/Content/Page/Back");
    EXPECT_TRUE(_game->WaitUntil([] {
        return static_cast<bool>(ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>());
    }));
}

TEST_F(XPRoadJourney, InAWideWindowTheRoadKeepsToAPhonesWidthInTheMiddle) {
    _screenSize = {1920, 1080};
    ASSERT_TRUE(OpenRoadWithXp());
    const auto road = ServiceController::Get<UIController>()->TryGetCurrentScreen<XPRoadScreenView>();
    const auto span = [](const Node& node) {
        const auto corners = node.Get<RectTransform>()->WorldCorners();
        return std::pair{corners[0].x, corners[2].x};
    };
    const auto [screenLeft, screenRight] = span(road->Owner());
    const auto [roadLeft, roadRight] = span(road->Owner().GetInChildren<XPRoadProgressView>()->Owner());
    const float screenWidth = screenRight - screenLeft;
    // A phone's width in a window 16:9 wide: about a third of it, in the middle.
    EXPECT_LT(roadRight - roadLeft, screenWidth / 2.f);
    EXPECT_NEAR(roadLeft + roadRight, screenLeft + screenRight, screenWidth / 100.f);
    Look("wide");
}

// In the smallest window the steps' ranks ("Delfin II", "Καβούρι III") read, but at the least size that any text
// takes, in a plate that had room for more. Each is drawn as large as its plate allows, whole, in the longest
// languages and in Arabic.
TEST_F(XPRoadJourney, TheStepsRanksReadLargeInTheSmallestWindow) {
    _screenSize = {225, 400};
    ASSERT_TRUE(OpenRoadWithXp());
    ASSERT_TRUE(Reaches("Tap to continue", 8.f));
    _game->Press(Key::Escape);
    _game->Wait(2.f);
    for (const SupportedLanguage language :
         {SupportedLanguage::German, SupportedLanguage::Russian, SupportedLanguage::TagalogFilipino,
          SupportedLanguage::Greek, SupportedLanguage::Arabic, SupportedLanguage::English}) {
        // As a player does: the language is set at home, and the road opened in it.
        _game->Press(Key::Escape);
        ASSERT_TRUE(_game->WaitUntil([] { return !IsRoadOpen(); }));
        ServiceController::Get<LanguageManager>()->SetLanguage(language).Forget();
        _game->Wait(1.f);
        Tap("XpRoad/Face/Card");
        ASSERT_TRUE(_game->WaitUntil(IsRoadOpen));
        _game->Wait(1.5f);
        const auto road = ServiceController::Get<UIController>()->TryGetCurrentScreen<XPRoadScreenView>();
        ASSERT_TRUE(road);
        int seen = 0;
        for (const Handle<XPRoadRankLabelView>& rank : road->Owner().GetAllInChildren<XPRoadRankLabelView>()) {
            const Label& text = *rank->Owner().GetInChildren<Label>();
            if (!text.Owner().ActiveInHierarchy() || text.Text().empty()) {
                continue;
            }
            ++seen;
            const TextLayout& layout = text.Layout();
            EXPECT_FALSE(layout.Overflows()) << Localization::CurrentLanguageCode() << ": " << text.Text();
            const Rect plate = text.Owner().Get<RectTransform>()->GetRect();
            // Capitals as tall as half the plate's text room, or the text as wide as the plate.
            const bool fillsWidth = layout.Extent().width >= plate.width * 0.9f;
            EXPECT_TRUE(layout.FontSize() >= plate.height * 0.62f || fillsWidth)
                << Localization::CurrentLanguageCode() << ": \"" << text.Text() << "\" at " << layout.FontSize()
                << " in a plate of " << plate.width << " x " << plate.height;
        }
        EXPECT_GT(seen, 2) << Localization::CurrentLanguageCode();
        // The share of players beside each step's XP takes a second line rather than shrink below the small text.
        int shares = 0;
        for (const Handle<Label>& text : road->Owner().GetAllInChildren<Label>()) {
            if (text->Text().find('%') == std::string::npos) {
                continue;
            }
            ++shares;
            EXPECT_GE(text->Layout().FontSize(), Kit::Theme::SmallText - 0.5f)
                << Localization::CurrentLanguageCode() << ": \"" << text->Text() << "\"";
            EXPECT_FALSE(text->Layout().Overflows()) << text->Text();
        }
        EXPECT_GT(shares, 1) << Localization::CurrentLanguageCode();
        ExpectTheScreenToRead("xp road", nullptr);
        Look(fmt::format("smallest-{}", Localization::CurrentLanguageCode()));
    }
}

// A language chosen while the road stays open reaches every line of its steps: the share of players beside each step's
// XP as well as its rank, from the left and from the right.
TEST_F(XPRoadJourney, TheSharesOfPlayersFollowALanguageChosenWhileTheRoadIsOpen) {
    ASSERT_TRUE(OpenRoadWithXp());
    ASSERT_TRUE(Reaches("Tap to continue", 8.f));
    _game->Press(Key::Escape);
    _game->Wait(2.f);
    const auto road = ServiceController::Get<UIController>()->TryGetCurrentScreen<XPRoadScreenView>();
    ASSERT_TRUE(road);
    for (const SupportedLanguage language : {SupportedLanguage::German, SupportedLanguage::Arabic}) {
        ServiceController::Get<LanguageManager>()->SetLanguage(language).Forget();
        _game->Wait(1.f);
        ASSERT_TRUE(IsRoadOpen());
        // The words around the figure, in the language now chosen.
        const std::string pattern = Localization::Translate("XPRoadTopPlayers", {{"XP_ROAD_TOP_PLAYERS", "|"}});
        const std::string before = pattern.substr(0, pattern.find('|'));
        const std::string after = pattern.substr(pattern.find('|') + 1);
        int shares = 0;
        for (const Handle<XPRoadStepView>& step : road->Owner().GetAllInChildren<XPRoadStepView>()) {
            for (const Handle<Label>& text : step->Owner().GetAllInChildren<Label>()) {
                if (text->Text().find('%') == std::string::npos) {
                    continue;
                }
                ++shares;
                EXPECT_TRUE(text->Text().starts_with(before) && text->Text().ends_with(after))
                    << Localization::CurrentLanguageCode() << ": \"" << text->Text() << "\"";
            }
        }
        EXPECT_GT(shares, 1) << Localization::CurrentLanguageCode();
        Look(fmt::format("shares-{}", Localization::CurrentLanguageCode()));
    }
}

TEST_F(XPRoadJourney, ALowerBalanceTakesBackTheCompletionsAboveIt) {
    OpenHome();
    AddXp(4000);
    _game->Wait(1.f);
    ASSERT_TRUE(Road().IsModelLoaded());
    for (const XPRoadStepModel& step : std::vector(Road().CompletedSteps())) {
        Road().CompleteStep(step);
    }
    EXPECT_TRUE(Pending().empty());
    EXPECT_TRUE(Road().Model()->Steps[4].IsCompleted());

    CurrenciesController::SetCurrency(Currency::XP, 1000, /*broadcast=*/true);
    _game->Wait(0.5f);
    EXPECT_EQ(Road().CurrentStepIndex(), 1);
    EXPECT_TRUE(Road().Model()->Steps[1].IsCompleted());
    for (int index = 2; index <= 4; ++index) {
        EXPECT_FALSE(Road().Model()->Steps[static_cast<std::size_t>(index)].IsCompleted()) << index;
    }
    // (1000 - 720) / (1580 - 720)
    EXPECT_NEAR(Road().CurrentStepProgress(), 0.3256f, 0.0001f);
    const XPRoadStepModel& first = Road().Model()->Steps[0];
    EXPECT_GT(Road().GetCurrentStepProgress(&first, 2000), 1.f) << "step 0's progress is not clamped";
}

TEST_F(XPRoadJourney, ClosedLoopsPayXpFromTheirAreaOnceTheRoadIsOpen) {
    StartEmptyMatch({0.f, -20.f});
    const XPForLoopsController& loops = *ServiceController::Get<XPForLoopsController>();
    for (const auto [area, xp] : {std::pair{77.f, 0}, {154.f, 1}, {231.f, 2}, {0.f, 0}}) {
        EXPECT_EQ(loops.GetLoopXp(1.f, area), xp) << area;
    }
    AddXp(1);
    ASSERT_TRUE(DriveThrough({{0.f, -4.f}, {22.f, -4.f}, {22.f, -24.f}, {1.f, -21.f}}));
    _game->Wait(0.5f);
    Local().KillPlayer(/*fromVictory=*/false);
    EXPECT_TRUE(_game->WaitUntil([] { return CurrenciesController::GetCurrency(Currency::XP) > 1; }, 20.f));
}

TEST_F(XPRoadJourney, ANewPlayersFirstConquestPaysTheCountrysXpAndOpensTheRoad) {
    OpenHome();
    PlayFromHome();
    ASSERT_FALSE(Road().IsEnabled());
    Local().DebugFillLevelCompletely();
    const auto& ui = *ServiceController::Get<UIController>();
    ASSERT_TRUE(_game->WaitUntil([&] { return static_cast<bool>(ui.TryGetCurrentScreen<LevelEndScreenView>()); }));
    const int country = ServiceController::Get<EconomyController>()
                            ->GetTap(FeatureManager::Configuration().XPRoad.Config().CountryTap)
                            .Quantity;
    EXPECT_TRUE(_game->WaitUntil([&] { return CurrenciesController::GetCurrency(Currency::XP) == country; }, 30.f));
    EXPECT_TRUE(Road().IsEnabled());
    // The victory came before any country was held, so the match itself paid no XP.
    _game->Wait(3.f);
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::XP), country);
}

/// Halving each step's XP soon rounds it to none, so that the last step leads to a next that asks for nothing.
class FadingXPRoadJourney : public XPRoadJourney {
protected:
    FadingXPRoadJourney() { Configure(R"({"Corvel.XPRoad.Config.XPRoadConfig": {"XPRequirementMultiplier": 0.5}})"); }
};

TEST_F(FadingXPRoadJourney, TheLastStepOfARoadWithNothingAfterItIsFull) {
    OpenHome();
    AddXp(1);
    _game->Wait(1.f);
    ASSERT_TRUE(Road().IsModelLoaded());
    const XPRoadStepModel& last = Road().Steps().back();
    ASSERT_EQ(Road().Model()->GetMaxTotalXpRequired(), last.TotalXpRequired);
    // Exactly at the last threshold, where the span's start and end meet.
    CurrenciesController::SetCurrency(Currency::XP, last.TotalXpRequired, /*broadcast=*/true);
    _game->Wait(0.5f);
    ASSERT_EQ(Road().CurrentStepIndex(), last.Index);
    EXPECT_EQ(Road().CurrentStepProgress(), 1.f);
    EXPECT_EQ(Road().TotalProgress(), 1.f);
    EXPECT_EQ(Road().GetCurrentStepProgress(&last, last.TotalXpRequired - 1), 0.f);

    Tap("XpRoad/Face/Card");
    ASSERT_TRUE(_game->WaitUntil(IsRoadOpen));
    _game->Wait(3.f);
    Look("fading");
}

/// A served road whose steps pay: chests, coins and gems in turn, as the overlay that the soak plays gives them.
class XPRoadPrizesJourney : public XPRoadJourney {
protected:
    XPRoadPrizesJourney() { ConfigureVariant("xp-road-prizes"); }
};

TEST_F(XPRoadPrizesJourney, TheRankUpShowsAPrizeForEachStepReachedAndPaysThemAsItGoesOn) {
    OpenHome();
    const auto coins = CurrenciesController::GetCurrency(Currency::CO);
    const auto gems = CurrenciesController::GetCurrency(Currency::GE);
    AddXp(4000);
    _game->Wait(2.f);
    ASSERT_EQ(Pending(), (std::vector<int>{1, 2, 3, 4}));

    Tap("XpRoad/Face/Card");
    ASSERT_TRUE(_game->WaitUntil(IsRoadOpen));
    ASSERT_TRUE(Reaches("Tap to continue", 8.f));
    Look("prizes");
    // Steps 1 to 4 pay the second, third, first and second prize of the three that the overlay names: coins, gems, a
    // chest, whose card shows no amount, and coins.
    const auto prizes = ServiceController::Get<UIController>()
                            ->TryGetCurrentScreen<XPRoadScreenView>()
                            ->Owner()
                            .GetAllInChildren<XPRoadPrizeView>();
    EXPECT_EQ(prizes.size(), 4u);
    std::vector<std::string> amounts;
    for (const Handle<XPRoadPrizeView>& prize : prizes) {
        if (const Handle<Label> amount = prize->Owner().GetInChildren<Label>()) {
            amounts.push_back(amount->Text());
        }
    }
    EXPECT_EQ(amounts, (std::vector<std::string>{"200", "3", "200"}));
    // The cards end where the way on below them begins, and cover none of its words.
    const auto labels = ServiceController::Get<UIController>()
                            ->TryGetCurrentScreen<XPRoadScreenView>()
                            ->Owner()
                            .GetAllInChildren<Label>();
    const auto onward = std::ranges::find(labels, std::string("Tap to continue"), &Label::Text);
    ASSERT_NE(onward, labels.end());
    const float onwardTop = (*onward)->Owner().Get<RectTransform>()->WorldCorners()[1].y;
    for (const Handle<XPRoadPrizeView>& prize : prizes) {
        EXPECT_GE(prize->Owner().Get<RectTransform>()->WorldCorners()[0].y, onwardTop - 0.001f);
    }

    _game->Press(Key::Escape);
    _game->Wait(3.f);
    EXPECT_TRUE(Pending().empty());
    // The chest is one of coins, which it pays too as it opens.
    EXPECT_GT(CurrenciesController::GetCurrency(Currency::CO), coins + 400);
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::GE), gems + 3);
    Look("paid");
}

class XPForPercentJourney : public XPRoadJourney {
protected:
    XPForPercentJourney() {
        Configure(R"({"Corvel.XPForLoops.XPForLoopsConfig": {"UseAreaBasedXP": false, "ZoneCreationTap": "xp_04"}})");
    }
};

TEST_F(XPForPercentJourney, WithoutTheAreaALoopPaysItsPercentRoundedToHundredths) {
    OpenHome();
    EXPECT_EQ(ServiceController::Get<XPForLoopsController>()->GetLoopXp(1.23f, 5000.f), 12);
}

} // namespace
} // namespace Corvel
