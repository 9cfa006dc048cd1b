/*
 * Plays matches through the test driver and checks the match's interface by what it puts on the
 * screen. A test starts a match, brings about a state by driving, by setting the share of the
 * arena directly or by firing bus events, waits for the animations, then searches a text dump of
 * the interface or compares the extents of its nodes. HudJourney holds the helpers for this, and
 * two parameterised fixtures repeat a test over interface variants and languages. The game
 * services are shared state, so the order of calls within a test matters: a kill, a loss or a
 * discard changes what the later checks see. Waits are part of the checks too, since several
 * expectations hold only within a span of time.
 */
#include "appservices/localization/LanguageManager.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/signals/GameMode.h"
#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "economy/Currency.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/Enum.h"
#include "engine/data/FormatText.h"
#include "engine/input/Key.h"
#include "engine/math/Vector.h"
#include "engine/text/Label.h"
#include "gameplay/bots/early/EarlyProgressInterpolationSession.h"
#include "gameplay/hud/counters/GameplayKillCountView.h"
#include "gameplay/hud/counters/KillCountVariantView.h"
#include "gameplay/hud/leaderboard/LeaderboardRow.h"
#include "gameplay/hud/leaderboard/RankBadge.h"
#include "gameplay/hud/milestones/GameplayMilestonesController.h"
#include "gameplay/hud/milestones/GameplayMilestonesPrize.h"
#include "gameplay/hud/minimap/GameplayMinimapView.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/hud/minimap/MinimapRenderer.h"
#include "gameplay/hud/notifications/BreakTimeClockView.h"
#include "gameplay/hud/notifications/GameplaySkinNotificationView.h"
#include "gameplay/hud/reskin/BreakTimeCounterView.h"
#include "gameplay/hud/reskin/ReskinNotificationController.h"
#include "gameplay/hud/reskin/ReskinNotificationViews.h"
#include "gameplay/hud/texts/FlyingTextController.h"
#include "gameplay/hud/texts/FlyingTextData.h"
#include "gameplay/hud/texts/GamePlayTextEffectController.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/PlayerDataModel.h"
#include "gameplay/match/player/Player.h"
#include "journeys/MatchJourney.h"
#include "meta/missions/weekly/MissionsNotificationView.h"
#include "meta/world/WorldController.h"
#include "meta/world/WorldV3PlayerModel.h"
#include "ui/framework/UIController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>

namespace Corvel {

namespace {

class HudJourney : public MatchJourney {
protected:
    // Searches the raw dump, where paths and texts stand in quotes. A needle with its quotes, such
    // as "\"You\"", matches a whole text, while a bare one such as "/Claim" matches any part of a
    // path or text.
    bool Shows(std::string_view text) const { return _game->Ui().Dump().find(text) != std::string::npos; }

    // Inactive nodes are searched as well, so a view that is hidden at the moment is still found.
    // The handle is empty when the current variant has no such view, and the variant test uses
    // that to tell which interface it faces.
    template <class T>
    static Handle<T> OnScreen() {
        return ServiceController::Get<UIController>()->CurrentScreen()->Owner().GetInChildren<T>(
            Search::IncludeInactive);
    }

    static Node& ScreenNode() { return ServiceController::Get<UIController>()->CurrentScreen()->Owner(); }

    static GameplayMilestonesController& Milestones() {
        return *ServiceController::Get<GameplayMilestonesController>();
    }
    static FlyingTextController& Texts() { return *ServiceController::Get<FlyingTextController>(); }
    static std::int64_t Coins() { return CurrenciesController::GetCurrency(Currency::CO); }

    // Sets the share without any driving, then raises the event by hand with the same percent, so
    // that listeners such as the prizes' milestones follow the new value.
    static void SetShare(float percent) {
        Local().SetZonePercent(percent);
        Local().PercentUpdated.Raise(Local(), percent, 0.f, false);
    }

    /// The least share for which the match shows `shown`: in the first countries the shown percent runs ahead.
    static float ShareShowing(float shown) {
        // Bisection between 0 and `shown`, which relies on the shown percent growing with the
        // share and never lagging behind it. For 35 the first middle is 17.5: if that shows less
        // than 35, `low` moves up to it, otherwise `high` moves down to it.
        float low = 0.f;
        float high = shown;
        for (int step = 0; step < 40; ++step) {
            const float middle = (low + high) / 2.f;
            (EarlyProgressInterpolationSession::ShownPercent(middle) < shown ? low : high) = middle;
        }
        // `high` is the end that still shows at least `shown`, while `low` falls just short of it.
        // Returning `low` would leave a prize at that mark unreached.
        return high;
    }

    // With the player's movement off, a test can set the share through SetShare without driving
    // changing it in between.
    void StartStill() {
        StartEmptyMatch({0.f, -20.f});
        Local().SetMovementEnabled(false, &Match());
    }

    // Returns once the claim button is in the dump, so the caller can go on to the prize cards.
    // ASSERT_TRUE needs a function that returns void, which is why the helper hands nothing back.
    void Lose() {
        Local().KillPlayer(/*fromVictory=*/false);
        ASSERT_TRUE(_game->WaitUntil([this] { return Shows("/Claim"); }));
    }
};

class HudVariantJourney : public HudJourney, public testing::WithParamInterface<const char*> {};

// One match from start to loss and on into the next, for each variant. The name picks the
// configuration, "classic" giving "hud-classic", while "shipped" runs with nothing configured. It
// also goes into each Look label, which keeps the labels of the variants apart.
TEST_P(HudVariantJourney, FollowsAMatchAndTheNext) {
    const std::string name = GetParam();
    if (name != "shipped") {
        ConfigureVariant("hud-" + name);
    }
    StartEmptyMatch({0.f, -20.f});
    // Four bots that stand still far above the player's loop fill the leaderboard without crossing
    // the path.
    for (const float x : {-28.f, -10.f, 10.f, 28.f}) {
        SpawnBot({x, 25.f})->SetMovementEnabled(false, &Match());
    }
    // From the start at (0, -20) the path goes up, right, down and back to (1, -21), which closes
    // a loop of about 22 by 20 beside the start. That share is what reaches the first prize.
    ASSERT_TRUE(DriveThrough({{0.f, -4.f}, {22.f, -4.f}, {22.f, -24.f}, {1.f, -21.f}}));
    Local().SetMovementEnabled(false, &Match());
    _game->Wait(0.45f);
    Look(name + "-loop");
    // The name is tested first so that front() is not called for the variant without prizes, whose
    // list may have no first element.
    EXPECT_TRUE(name == "no-prizes" || Milestones().GetLastGamePrizes().front()->Reached);
    EXPECT_TRUE(Shows("Leaderboard/"));

    Local().IncreaseKillCount();
    Local().IncreaseKillCount();
    // The kill count is raised directly, so the event that the kill toast listens for has to be
    // fired by hand.
    EventBus::FireLocalPlayerKilledOtherPlayer(Local());
    // The variants with a ReskinNotificationController put banners in a queue, which is paused
    // during the kill toast. The others announce straight on their own views. Both branches show
    // the same banner text and a clock of 3, so the checks below serve either.
    if (const auto banners = OnScreen<ReskinNotificationController>()) {
        EXPECT_TRUE(banners->IsPaused());
        // A kind that no view shows is passed over, and does not hold back the next.
        banners->Enqueue({static_cast<MatchNotificationType>(99), "Nobody shows this"});
        banners->Enqueue({MatchNotificationType::ClassicChest, "Close 100 loops"});
        OnScreen<BreakTimeCounterView>()->RefreshClock(3);
    } else {
        OnScreen<GameplaySkinNotificationView>()->Announce("Close 100 loops");
        OnScreen<BreakTimeClockView>()->RefreshClock(3);
    }
    _game->Wait(0.7f);
    Look(name + "-kill");
    // 0.7 seconds after the kill the toast is still running, except in "classic", which does not
    // report one.
    EXPECT_EQ(GameplayKillCountView::KillToastOngoing(), name != "classic");
    EXPECT_TRUE(Shows("\"3s\""));
    // The banner may have to wait for the toast to end, hence a wait of up to 3 seconds rather
    // than a check at once.
    EXPECT_TRUE(_game->WaitUntil([this] { return Shows("Close 100 loops"); }, 3.f));
    EXPECT_FALSE(Shows("Nobody shows this"));
    _game->Wait(1.f);
    Look(name + "-banner");
    // The banner stands above the map, which rises over the advertisement at the bottom.
    const auto skinBanner = OnScreen<GameplaySkinNotificationView>();
    // `card` is empty when the variant has no such view or no ChestBanner, and inactive when
    // another view shows the banner. In these cases the comparison with the map is skipped. Both
    // extents are taken in the screen's node, since rectangles from different parents could not be
    // compared.
    if (const Handle<Node> card = skinBanner ? skinBanner->Owner().Find("ChestBanner") : nullptr;
        card && card->ActiveInHierarchy()) {
        const auto minimap = OnScreen<GameplayMinimapView>();
        const Handle<Node> map = minimap ? minimap->Owner().Find("Map") : nullptr;
        ASSERT_TRUE(map);
        EXPECT_FALSE(
            RectTransform::Of(*card).ExtentIn(ScreenNode()).Overlaps(RectTransform::Of(*map).ExtentIn(ScreenNode())));
    }
    EXPECT_TRUE(_game->WaitUntil([this] { return !Shows("Close 100 loops"); }, 3.f));

    // A revive that is offered and declined must not cost the next match its screen.
    EventBus::FireRevivePopupOpened(GameMode::Default);
    _game->Wait(0.3f);
    // The leaderboard has to be gone here, because its return at the end is the sign that the next
    // match has begun.
    EXPECT_FALSE(Shows("Leaderboard/"));
    Local().KillPlayer(/*fromVictory=*/false);
    // The slash and the closing quote pin the needle to the end of a path, so "Claim" does not
    // match a longer name that merely begins with it.
    const auto tapWhenShown = [this](const std::string& button) {
        ASSERT_TRUE(_game->WaitUntil([&] { return Shows("/" + button + "\""); }));
        _game->Wait(0.8f);
        _game->Tap(button);
    };
    // Without prizes there is nothing to claim, and the way on takes two taps, Continue and then
    // Play.
    tapWhenShown(name == "no-prizes" ? "Continue" : "Claim");
    if (name == "no-prizes") {
        tapWhenShown("Play");
    }
    // After the claim, the countdown starts the next match.
    EXPECT_TRUE(_game->WaitUntil([this] { return Shows("Leaderboard/"); }, 10.f));
    _game->Wait(1.f);
    Look(name + "-next");
}

INSTANTIATE_TEST_SUITE_P(All, HudVariantJourney,
                         testing::Values("shipped", "classic", "ranking", "light", "light-wide", "reskin",
                                         "reskin-radial", "no-prizes"));

/// What a row of the ranking shows of a share, as the eye reads it from the left: its digits, separators and sign,
/// from every text of the row but its place, by where each glyph stands on the screen.
std::string ShareReadFromTheLeft(const Node& row) {
    // Pairs of horizontal position and character. Sorting them orders the characters by where they
    // stand, whatever their order in the string, so a sign that was moved to the left comes out as
    // "%42.3".
    std::vector<std::pair<float, char>> seen;
    for (const Handle<Label>& label : row.GetAllInChildren<Label>()) {
        // The row's place is a number of its own.
        const Node* parent = label->Owner().Parent();
        if (label->Owner().Name() == "Rank" || (parent && parent->Get<RankBadge>())) {
            continue;
        }
        const std::string& text = label->Text();
        for (const PlacedGlyph& glyph : label->Layout().Glyphs()) {
            // A glyph is traced back to its character by its byte offset in the text. An offset
            // past the end gives '\0', which the filter below drops.
            const char shown = glyph.byteOffset < text.size() ? text[glyph.byteOffset] : '\0';
            // The cast matters because Arabic and Hebrew texts hold UTF-8 bytes above 127, and
            // passing a negative char to isdigit is undefined.
            if (std::isdigit(static_cast<unsigned char>(shown)) || shown == '.' || shown == ',' || shown == '%') {
                // The centre of the glyph's cell is carried out of the label's own space, so
                // glyphs of different labels in a row can be ordered together. Height plays no
                // part, hence the 0.
                seen.emplace_back(label->Owner().TransformPoint({glyph.cell.Center(), 0.f}).x, shown);
            }
        }
    }
    std::ranges::sort(seen);
    std::string read;
    for (const auto& [x, shown] : seen) {
        read += shown;
    }
    return read;
}

class HudFromTheRightJourney : public HudJourney,
                               public testing::WithParamInterface<std::tuple<const char*, SupportedLanguage>> {};

// Read from the right, the interface turns round, but a number does not: "42.3%" stays "42.3%" in every ranking.
TEST_P(HudFromTheRightJourney, TheRankingsSharesReadAsNumbers) {
    const auto& [variant, language] = GetParam();
    if (std::string_view(variant) != "shipped") {
        ConfigureVariant(fmt::format("hud-{}", variant));
    }
    StartStill();
    // The language changes while the match is already on screen, and the call is not awaited. The
    // one second wait below gives the interface time to turn round.
    ServiceController::Get<LanguageManager>()->SetLanguage(language).Forget();
    for (const float x : {-28.f, 28.f}) {
        SpawnBot({x, 25.f})->SetMovementEnabled(false, &Match());
    }
    SetShare(ShareShowing(42.37f));
    _game->Wait(1.f);
    Look(fmt::format("{}-{}", variant, Enum::Name(language)));
    // regex_match needs the whole string to fit. "42.3%", "42,3" and "42" pass, while "%42.3" and
    // ".423" do not. Fraction and sign are optional because variants may show the share
    // differently.
    const std::regex number(R"(\d+([.,]\d+)?%?)");
    // Rows without a share are passed over, so they are counted to keep the test from passing when
    // no row shows one.
    int rows = 0;
    for (const Handle<LeaderboardRow>& row : ScreenNode().GetAllInChildren<LeaderboardRow>()) {
        const std::string read = ShareReadFromTheLeft(row->Owner());
        if (!read.empty()) {
            ++rows;
            EXPECT_TRUE(std::regex_match(read, number)) << "a share reads \"" << read << "\" from the left";
        }
    }
    EXPECT_GT(rows, 0) << "no share is shown";
}

INSTANTIATE_TEST_SUITE_P(All, HudFromTheRightJourney,
                         testing::Combine(testing::Values("shipped", "classic", "light", "reskin", "reskin-radial"),
                                          testing::Values(SupportedLanguage::Arabic, SupportedLanguage::Hebrew)),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in a test's
                             // name, so "reskin-radial" becomes "reskin_radial" before the
                             // language is added.
                             std::string variant = std::get<0>(info.param);
                             std::ranges::replace(variant, '-', '_');
                             return fmt::format("{}_{}", variant, Enum::Name(std::get<1>(info.param)));
                         });

// A control hint of the match's first seconds and a banner of the same moment (a mission done, a skin won) stand one
// above the other, where the banner covered the hint's second line.
TEST_F(HudJourney, TheControlHintsStandClearOfTheBanners) {
    // A narrow portrait screen, set before the match starts.
    _screenSize = {390, 844};
    StartStill();
    Node& screen = ScreenNode();
    // A missing node is recorded as a failure and yields an empty rectangle, so the test goes on
    // to the other hint instead of reading through an empty handle.
    const auto extentOf = [&screen](std::string_view path) {
        const Handle<Node> node = screen.Find(path);
        EXPECT_TRUE(node) << path;
        return node ? RectTransform::Of(*node).ExtentIn(screen) : Rect{};
    };
    OnScreen<GameplaySkinNotificationView>()->Announce("Close 100 loops");
    OnScreen<MissionsNotificationView>()->ShowInGameMissionCompleted(nullptr);
    // The hints are switched on by hand, so that both stand on the screen together with both
    // banners.
    for (const std::string_view hint : {"Content/Gui/Hints/SteeringHint", "Content/Gui/Hints/BoostHint"}) {
        screen.Find(hint)->SetActive(true);
    }
    _game->Wait(1.f);
    Look("hints-and-banners");
    const Handle<Node> chest = OnScreen<GameplaySkinNotificationView>()->Owner().Find("ChestBanner");
    ASSERT_TRUE(chest);
    const Rect skin = RectTransform::Of(*chest).ExtentIn(screen);
    const Rect mission =
        RectTransform::Of(*OnScreen<MissionsNotificationView>()->Owner().Find("Banner")).ExtentIn(screen);
    for (const std::string_view hint : {"Content/Gui/Hints/SteeringHint", "Content/Gui/Hints/BoostHint"}) {
        const Rect plate = extentOf(hint);
        EXPECT_FALSE(plate.Overlaps(mission)) << hint << " and the mission's banner";
        EXPECT_FALSE(plate.Overlaps(skin)) << hint << " and the skin's banner";
    }
}

TEST_F(HudJourney, TheRankingCallsThePlayerYouUntilTheyPickAName) {
    StartEmptyMatch({0.f, -20.f});
    // The name that the server makes up for a new player.
    PlayerDataModel::Instance().SetLocalPlayerName("Player01234");
    // The match has already started with its own player model, so the name is set there as well as
    // in the stored player data.
    Local().PlayerModel()->playerName = "Player01234";
    ASSERT_TRUE(DriveThrough({{0.f, -4.f}, {22.f, -4.f}, {22.f, -24.f}, {1.f, -21.f}}));
    EXPECT_TRUE(Shows("\"You\""));
    EXPECT_FALSE(Shows("Player01234"));

    // Only the flag changes, not the name, so the change from "You" to the name comes from the
    // flag alone. The second loop mirrors the first on the left side, taking new ground.
    PlayerDataModel::Instance().SetHasCustomName(true);
    ASSERT_TRUE(DriveThrough({{-2.f, -4.f}, {-22.f, -4.f}, {-22.f, -24.f}, {-1.f, -21.f}}));
    EXPECT_TRUE(Shows("\"Player01234\""));
    EXPECT_FALSE(Shows("\"You\""));
}

TEST_F(HudJourney, PrizesAreReachedLostAndClaimedOnce) {
    StartStill();
    // The list holds handles to the prizes, so `Reached` read through it follows the later changes
    // of the share.
    const MilestonePrizes prizes = Milestones().GetLastGamePrizes();
    ASSERT_EQ(prizes.size(), 3u);
    SetShare(ShareShowing(35.f));
    EXPECT_TRUE(prizes[1]->Reached);
    // ShareShowing gives the least share that shows 35, so a step of 0.1 below it must take the
    // prize away again.
    SetShare(ShareShowing(35.f) - 0.1f);
    EXPECT_FALSE(prizes[1]->Reached);
    // 53 passes two of the three prizes, which is why two are pending after the loss.
    SetShare(ShareShowing(53.f));
    _game->Wait(1.f);
    Look("reached");
    EXPECT_TRUE(Shows("\"53%\""));

    Lose();
    _game->Wait(0.6f);
    Look("spinning");
    _game->Wait(1.6f);
    Look("cards");
    ASSERT_EQ(Milestones().GetPendingPrizes().size(), 2u);
    // Each card says where on the bar it was reached.
    for (const auto& prize : Milestones().GetPendingPrizes()) {
        // `Position` is a fraction of the bar. Rounding keeps a product such as 34.99999 at 35,
        // where a plain cast would give 34.
        const auto place = std::lround(prize->Position * 100.f);
        // The needle spans the end of a path and the text that follows it in the dump, so the
        // percent has to stand in a Place label and not just anywhere on the screen.
        EXPECT_TRUE(Shows(FormatText("Place/Label\",\"text\":\"{0}%\"", place))) << place;
    }
    // And says it in letters that read, not shrunk into its tag.
    int tags = 0;
    for (const Handle<Label>& label :
         ServiceController::Get<UIController>()->CurrentScreen()->Owner().GetAllInChildren<Label>()) {
        if (label->Owner().Parent() && label->Owner().Parent()->Name() == "Place") {
            ++tags;
            EXPECT_GE(label->Layout().FontSize(), 36.f) << label->Text();
        }
    }
    EXPECT_EQ(tags, 2);
    const std::int64_t before = Coins();
    // The same prize is redeemed twice, but the coins may grow only once. With the factor of 1.5 a
    // quantity of 50 adds 75; the check uses whole numbers, so 25 would add 37.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Milestones().RedeemPendingPrize(prizes[0], {}, {}, /*reward=*/true, 1.5f);
    }
    EXPECT_EQ(Coins() - before, prizes[0]->CurrencyAmount.Quantity * 3 / 2);
    // Escape takes the way on, as Claim does.
    _game->Press(Key::Escape);
    _game->Wait(0.6f);
    Look("claimed");
    // The stored list must be empty too, though only one of the two pending prizes was redeemed by
    // the calls above.
    EXPECT_EQ(VandorStorage::GetString("GM.PendingPrizes"), R"({"Prizes":[]})");
}

TEST_F(HudJourney, TheCoinsOfAConquestsOverfillStandClearOfThePrizesTags) {
    StartStill();
    // The world's progress has to be in place before the loss, since the overfill is looked for on
    // the screen that follows it.
    ServiceController::Get<WorldController>()->SetCurrentPlayerFillingProgressInt(95);
    SetShare(ShareShowing(53.f));
    Lose();
    _game->Wait(0.5f);
    Look("conquest");
    const Json texts = _game->Ui()["texts"];
    // Collects the rectangles of the texts whose path contains `part`. Entry 1 of a rectangle is
    // its top and entry 3 its height.
    const auto rectsOf = [&](std::string_view part) {
        std::vector<Json> rects;
        for (const Json& text : texts.Items()) {
            if (text["path"].AsString().find(part) != std::string::npos) {
                rects.push_back(text["rect"]);
            }
        }
        return rects;
    };
    const std::vector<Json> overfill = rectsOf("/Overfill/");
    const std::vector<Json> tags = rectsOf("/Place/");
    ASSERT_EQ(overfill.size(), 1u);
    ASSERT_FALSE(tags.empty());
    const double top = overfill[0].At(1).AsDouble();
    const double bottom = top + overfill[0].At(3).AsDouble();
    for (const Json& tag : tags) {
        const double tagTop = tag.At(1).AsDouble();
        // Only the vertical spans are compared, and touching edges are allowed. With an overfill
        // from 400 to 440, a tag that starts at 440 or ends at 400 passes, and one that starts at
        // 430 fails.
        EXPECT_TRUE(tagTop >= bottom || tagTop + tag.At(3).AsDouble() <= top)
            << tagTop << " within " << top << "-" << bottom;
    }
}

TEST_F(HudJourney, UnclaimedPrizesSurviveARestartAndTheNextMatch) {
    StartStill();
    SetShare(10.f);
    const int prize = Milestones().GetLastGamePrizes().front()->CurrencyAmount.Quantity;
    Lose();

    // A second controller stands in for the restarted game. It is given no prizes, so the one it
    // reports can only come from what was stored at the loss.
    const auto restarted = MakeRef<GameplayMilestonesController>();
    restarted->OnServiceInitialize();
    ASSERT_EQ(restarted->GetPendingPrizes().size(), 1u);
    EXPECT_EQ(restarted->GetPendingPrizes().front()->CurrencyAmount.Quantity, prize);
    // Disposed before the finish event below, so that the coins counted there come from the
    // registered controller.
    restarted->Dispose();

    // Discarding the match's own prizes leaves the pending one, which the end of the next match
    // then pays once, at its plain quantity.
    Milestones().DiscardCurrentMatchPrizes();
    const std::int64_t before = Coins();
    EventBus::FireGameFinishedAllModes(GameMode::Default);
    EXPECT_EQ(Coins() - before, prize);
    EXPECT_TRUE(Milestones().GetPendingPrizes().empty());
}

TEST_F(HudJourney, RandomPrizesKeepTheirDistanceAndEndWithTheBonusGame) {
    Boot(1);
    // The prizes are random, so the rules are checked over many draws.
    for (int round = 0; round < 200; ++round) {
        MilestonePrizes prizes;
        Milestones().GeneratePrizes(prizes);
        ASSERT_LE(prizes.size(), 6u);
        ASSERT_TRUE(prizes.back()->IsBonusGame);
        // Written as `i + 1 < size` because `size - 1` would wrap round on an empty list. The last
        // prize, the bonus game, is left out of the currency check but its distance is still
        // measured.
        for (std::size_t i = 0; i + 1 < prizes.size(); ++i) {
            ASSERT_TRUE(prizes[i]->IsCurrency() && prizes[i]->HasAmount());
            // Slightly under 0.1, so that a gap of a tenth still passes after float rounding.
            ASSERT_GT(prizes[i + 1]->Position - prizes[i]->Position, 0.099f);
        }
    }
}

TEST_F(HudJourney, TextsQueueWithACapAndLoopsKeepTheirTier) {
    StartStill();
    // The subscriber holds the list by shared pointer, so the list outlives the test's body if the
    // subscription does.
    const auto shown = std::make_shared<std::vector<float>>();
    Texts().FlyingTextTriggered.Subscribe([shown](const FlyingTextData& data) { shown->push_back(data.Value); });
    for (int value = 1; value <= 12; ++value) {
        Texts().ShowText({.Type = GameplayFlyingTextType::Coins, .Value = static_cast<float>(value)});
    }
    Texts().ShowText({.Type = GameplayFlyingTextType::Gems,
                      .Value = 7.f,
                      .UseWorldPosition = true,
                      .WorldPosition = {4.f, -20.f, 0.f}});
    _game->Wait(0.3f);
    Look("texts");
    _game->Wait(2.5f);
    // The first text is shown at once and the rest wait. The ten that remain are 3 to 12, so 2,
    // the oldest waiting, has given way. The single 7 stands in its place among the coins: the
    // gems' text, placed in the world, adds no entry.
    EXPECT_EQ(*shown, (std::vector<float>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    // Medium, then one too small for words, a lower tier that is dropped, and a higher one that takes over.
    shown->clear();
    for (const float percent : {1.f, 0.1f, 0.7f, 3.f}) {
        Texts().ShowText({.Value = percent});
        _game->Wait(0.1f);
    }
    EXPECT_EQ(*shown, (std::vector<float>{1.f, 0.1f, 3.f}));

    shown->clear();
    // Still waiting out its delay when everything is hidden, so it must be cancelled too. The 0.6
    // seconds below outlast the delay of 0.2 and would catch it appearing late.
    Texts().ShowText({.Type = GameplayFlyingTextType::XP, .Value = 1.f, .Delay = 0.2f});
    Texts().ForceHideAll(/*includeZoneToasts=*/true);
    Texts().ShowText({.Type = GameplayFlyingTextType::XP, .Value = 2.f});
    _game->Wait(0.6f);
    EXPECT_EQ(*shown, std::vector<float>{2.f});
}

TEST_F(HudJourney, OnlyTheLatestAnnouncementEndsTheKillToast) {
    StartStill();
    _game->Wait(0.5f);
    const auto counter = OnScreen<KillCountVariantView>();
    counter->DebugPlayTier(2);
    _game->Wait(1.f);
    // Starts one second after the first announcement. At the first check below the first is 2
    // seconds old and the second 1, so an end left over from the first would show as a toast that
    // stopped too early.
    counter->DebugPlayTier(10);
    _game->Wait(0.6f);
    Look("tier");
    _game->Wait(0.4f);
    EXPECT_TRUE(GameplayKillCountView::KillToastOngoing());
    _game->Wait(1.f);
    EXPECT_FALSE(GameplayKillCountView::KillToastOngoing());

    const auto effects = ServiceController::Get<GamePlayTextEffectController>();
    bool wasRefused = false;
    effects->ShowTextEffect({.Text = "First", .IsInterruptable = false});
    effects->ShowTextEffect({.Text = "Second"}, [&wasRefused] { wasRefused = true; });
    // Checked with no wait in between: the refusal is reported during the call itself, while the
    // uninterruptible text holds the place.
    EXPECT_TRUE(wasRefused);
}

TEST_F(HudJourney, TheMinimapIsRedrawnOnlyWhenAsked) {
    StartStill();
    const auto map = ServiceController::Get<MinimapController>();
    // Counts the frames in which the map is drawn. `eachFrame` runs before the wait, so its
    // request is already made when the frame passes.
    const auto drawsIn = [&](int frames, const Action& eachFrame) {
        int draws = 0;
        for (int frame = 0; frame < frames; ++frame) {
            eachFrame();
            _game->Wait(Driver::FrameSeconds);
            draws += map->GetRenderer().IsDrawing() ? 1 : 0;
        }
        return draws;
    };
    _game->Wait(1.f);
    EXPECT_EQ(drawsIn(30, [] {}), 0);
    // A request in each of 60 frames gives two draws when batched, one for 30 frames. The urgent
    // kind below gives five in 10, so even that draws in half of the frames.
    EXPECT_EQ(drawsIn(60, [&] { map->RenderMinimapOnNextFrame(MinimapUpdatePriority::Batched); }), 2);
    EXPECT_EQ(drawsIn(10, [&] { map->RenderMinimapOnNextFrame(MinimapUpdatePriority::NextFrame); }), 5);

    EXPECT_FLOAT_EQ(map->AdjustCameraToLevel(0.f), ArenaHalfSide + 15.f);
    map->SetViewUp(Axis::Right);
    EXPECT_FLOAT_EQ(map->ViewRollDegrees(), -90.f);
}

} // namespace

} // namespace Corvel
