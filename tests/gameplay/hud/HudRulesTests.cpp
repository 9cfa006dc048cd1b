/*
 * Pins the texts, prize amounts and gauge fills of the HUD, mostly by passing a value to one
 * function and comparing the finished result. The fixture sets the number locale before each test
 * and clears it afterwards. The language of the texts is a separate setting, which a test that
 * changes it has to put back itself. Where bad input is expected, the test checks both the
 * fallback value and the reported error.
 */
#include "core/storage/VandorStorage.h"
#include "economy/Currency.h"
#include "engine/platform/Locale.h"
#include "engine/text/Localization.h"
#include "features/FeatureTest.h"
#include "gameplay/hud/config/GenZToastsConfig.h"
#include "gameplay/hud/counters/KillCountVariantView.h"
#include "gameplay/hud/leaderboard/GameplayLeaderboardRowView.h"
#include "gameplay/hud/milestones/GameplayMilestonesController.h"
#include "gameplay/hud/milestones/GameplayMilestonesPrize.h"
#include "gameplay/hud/reskin/ReskinLeaderboardRowView.h"
#include "gameplay/hud/texts/FlyingTextData.h"
#include "gameplay/hud/texts/GameplayFlyingTextView.h"
#include "gameplay/hud/texts/ToastWording.h"

namespace Corvel {

namespace {

class HudRules : public FeatureTest {
protected:
    HudRules() { Locale::Override("en_US"); }
    ~HudRules() override { Locale::Override(""); }
};

TEST_F(HudRules, SharesAreRoundedWithACarryAndAWinIsWhole) {
    // Both views round to two decimals first, and the carry can reach the whole part: 5.997
    // becomes 6.00. From 10 on, the reskin drops the second digit without rounding again, so 42.37
    // shows .3. That choice is made after the carry, which is why 9.999 shows 10 with one decimal.
    const std::tuple<float, const char*, const char*> cases[] = {{7.376f, "7.<size=70%>38%", "7<size=74%>.38%"},
                                                                 {42.37f, "42.<size=70%>37%", "42<size=74%>.3%"},
                                                                 {5.997f, "6.<size=70%>00%", "6<size=74%>.00%"},
                                                                 {9.999f, "10.<size=70%>00%", "10<size=74%>.0%"},
                                                                 {98.6f, "100%", "100<size=74%>%"}};
    for (const auto& [percent, classic, reskin] : cases) {
        EXPECT_EQ(GameplayLeaderboardRowView::FormatPercentage(percent, true), classic);
        EXPECT_EQ(ReskinLeaderboardRowView::FormatPercentage(percent, true), reskin);
    }
    // Without decimals the share is cut and not rounded, so 5.997 stays at 5.
    EXPECT_EQ(GameplayLeaderboardRowView::FormatPercentage(5.997f, false), "5<size=70%>%");
}

TEST_F(HudRules, ASharesDecimalsAreThoseOfThePlayersLanguage) {
    // The texts depend on global settings, so they are built anew at each call.
    const auto texts = [] {
        return std::tuple{
            GameplayLeaderboardRowView::FormatPercentage(7.376f, true),
            ReskinLeaderboardRowView::FormatPercentage(42.37f, true),
            GameplayFlyingTextView::TextOf({.Type = GameplayFlyingTextType::PercentageGain, .Value = 0.12f})};
    };
    EXPECT_EQ(texts(), std::tuple("7.<size=70%>38%", "42<size=74%>.3%", "<size=70%>+</size><size=90%>0.12%</size>"));
    Locale::Override("de_DE");
    EXPECT_EQ(texts(), std::tuple("7,<size=70%>38%", "42<size=74%>,3%", "<size=70%>+</size><size=90%>0,12%</size>"));
    // The sign stands where the language of the texts puts it.
    Localization::SetCurrentLanguage("German");
    // German puts a non-breaking space before the sign, which keeps it on the same line as the
    // number.
    EXPECT_EQ(texts(), std::tuple("7,<size=70%>38\u00a0%", "42<size=74%>,3\u00a0%",
                                  "<size=70%>+</size><size=90%>0,12\u00a0%</size>"));
    Localization::SetCurrentLanguage("Turkish");
    // Turkish puts the sign first, so in the row texts it leaves the small-size part and stands
    // before the whole number. The comma stays, because the locale is still German.
    EXPECT_EQ(texts(), std::tuple("%7,<size=70%>38", "%42<size=74%>,3", "<size=70%>+</size><size=90%>%0,12</size>"));
    // The fixture resets the locale but not this, so later tests would otherwise get Turkish
    // texts.
    Localization::SetCurrentLanguage("English");
}

TEST_F(HudRules, AMultiplierRoundsToEvenAndLeavesAChestAlone) {
    const auto times = [](Currency currency, int quantity) {
        return MakeRef<GameplayMilestonesPrize>(MilestonePrizeRecord{{currency, quantity}})->MultipliedQuantity(1.5f);
    };
    // 25 * 1.5 = 37.5 goes up to 38 and 15 * 1.5 = 22.5 goes down to 22, since a half goes to the
    // even neighbour.
    EXPECT_EQ(times(Currency::CO, 25), 38);
    EXPECT_EQ(times(Currency::GE, 15), 22);
    EXPECT_EQ(times(Currency::CHEST, 4), 4);
}

TEST_F(HudRules, UnusableChancesAreReported) {
    // With all the weight on the last entry, the random draw has a single possible result.
    EXPECT_EQ(GameplayMilestonesController::GetRandomIndex(std::array{0, 0, 5}), 2);
    const std::pair<std::vector<int>, const char*> cases[] = {
        {{}, "null or empty"}, {{3, -1}, "negative"}, {{0, 0}, "sum is zero"}};
    for (const auto& [chances, message] : cases) {
        EXPECT_EQ(GameplayMilestonesController::GetRandomIndex(chances), -1);
        EXPECT_TRUE(TakeError(message));
    }
}

TEST_F(HudRules, DamagedPendingPrizesAreLeftOut) {
    // The text breaks off in the middle of a key. It has to be stored before the service is
    // initialised, which is when it is read.
    VandorStorage::SetString("GM.PendingPrizes", R"({"Prizes": [{"Curr)");
    const auto milestones = MakeRef<GameplayMilestonesController>();
    milestones->OnServiceInitialize();
    EXPECT_TRUE(milestones->GetPendingPrizes().empty());
    EXPECT_TRUE(TakeError("damaged"));
    milestones->Dispose();
}

TEST_F(HudRules, PraiseDoesNotRepeatWithinFourLoops) {
    ToastWording wording;
    std::vector<std::string> said;
    for (int i = 0; i < 100; ++i) {
        const std::string message = wording.GetZoneMessage(2);
        // At this point i equals the number of messages so far, so min keeps the iterator from
        // going before the start. Differing from the last three makes any four in a row distinct.
        EXPECT_EQ(std::count(said.end() - std::min(i, 3), said.end(), message), 0);
        said.push_back(message);
    }
}

TEST_F(HudRules, MissingSlangFallsBackToPlainPraise) {
    Features().GenZToasts.Config().IsEnabled = true;
    ToastWording wording(GenZToastsWordingModel{.GenZ = {.Small = {"Yes"}}});
    EXPECT_EQ(wording.GetZoneMessage(1), "Yes");
    // With a single word in the list a repeat is allowed, as there is nothing else to choose.
    EXPECT_EQ(wording.GetZoneMessage(1), "Yes");
    // The model has slang for small zones only, so size 3 gets plain praise and an error is
    // reported.
    EXPECT_FALSE(wording.GetZoneMessage(3).empty());
    EXPECT_TRUE(TakeError("no slang"));
}

TEST_F(HudRules, TheChapterGaugeFillsFromThresholdToThreshold) {
    const auto fill = [](int kills) { return KillCountVariantView::GetChapterFillAmount(kills, std::array{3, 6}); };
    EXPECT_TRUE(fill(3).Reached && !fill(3).IsLast);
    // The gauge starts again from empty at each threshold: (4 - 3) / (6 - 3) is a third.
    EXPECT_FLOAT_EQ(fill(4).Amount, 1.f / 3.f);
    EXPECT_TRUE(fill(6).IsLast);
    // Past the last threshold the gauge stays full, but Reached holds only on the exact count, so
    // it is not signalled again.
    EXPECT_TRUE(fill(7).Amount == 1.f && !fill(7).Reached);
}

} // namespace

} // namespace Corvel
