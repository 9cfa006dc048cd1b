/*
 * Plays chest scenarios from start to finish in the running game and checks what the player sees,
 * what is paid or unlocked, and what stays stored. A fixture holds the popup lookup, the shop
 * purchase and the taps that open a chest; the tests drive the game through it with taps, keys,
 * waits and restarts. A chest comes from the shop, from a call on the services, or from a list
 * saved before a relaunch. The stored state that ties the tests together is the list under
 * PendingKey and the cached chest with its prize id. A cached chest has to be set before Open is
 * called with the same prize id.
 */
#include "appservices/localization/LanguageManager.h"
#include "characters/CharactersManager.h"
#include "characters/CharactersUtils.h"
#include "characters/discovery/CharacterDiscoveryScreenView.h"
#include "characters/model/CharacterModel.h"
#include "chests/ChestsController.h"
#include "chests/PowersChestController.h"
#include "chests/popup/PowersChestCardView.h"
#include "chests/popup/PowersChestClassicDiscoveryView.h"
#include "chests/popup/PowersChestPopupView.h"
#include "cloudsave/data/ServerDatas.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "core/time/TrustedTime.h"
#include "economy/CurrenciesController.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/Preferences.h"
#include "engine/input/Key.h"
#include "engine/particles/ParticleImage.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Log.h"
#include "flow/GameFlowController.h"
#include "flow/GameReloader.h"
#include "journeys/HomeJourney.h"
#include "meta/chapters/ChapterDataModel.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/missions/daily/WeeklyMissionsNotificationController.h"
#include "meta/world/WorldDataModel.h"
#include "skins/SkinController.h"
#include "skins/SkinNotificationController.h"
#include "skins/model/SkinModel.h"
#include "social/notifications/LiveNotificationService.h"
#include "ui/framework/UIController.h"

#include <gtest/gtest.h>

namespace Corvel {

namespace {

// The point tapped to open a chest and to move on from its cards. Tests that tap elsewhere on
// purpose keep the x of 270 and change y alone.
constexpr Vector2 Middle{270.f, 480.f};

// The helpers that assert return void, because gtest's fatal assertions compile only in void
// functions. Such a failure leaves just the helper, so a caller that must stop as well wraps the
// call in ASSERT_NO_FATAL_FAILURE.
class ChestJourney : public HomeJourney {
protected:
    // Asks for the open popup afresh at each call, so the same expression follows the game from
    // one chest's popup to the next. The result is false when no chest is open, and a wait that
    // may run before the popup exists has to test it before using it.
    static Handle<PowersChestPopupView> Popup() {
        return ServiceController::Get<UIController>()->TryGetOpenPopup<PowersChestPopupView>();
    }

    // Looked up at each call and not held in the fixture, so that tests can go on using it after a
    // relaunch.
    static Handle<ChestsController> Chests() { return ServiceController::Get<ChestsController>(); }

    // Needs an open popup whose new hero is about to be shown. It waits for the animation to start
    // and then to end: a wait for the end alone would pass at once if the animation had not begun,
    // and the tap on the button would come too early.
    void AnswerDiscovery() {
        ASSERT_TRUE(_game->WaitUntil([] { return Popup()->Discovery()->IsAnimating(); }, 5.f));
        ASSERT_TRUE(_game->WaitUntil([] { return !Popup()->Discovery()->IsAnimating(); }, 12.f));
        _game->Wait(0.5f);
        Tap("Exit/Continue");
    }

    /// Buys the shop's classic chest and returns when its popup has settled.
    void BuyClassicChest() {
        OpenHome();
        BuyClassicChestAtHome();
    }

    // The purchase without the way home, for tests that first change something there, such as the
    // language or the worn hero. Home must be open already. The coins are added before the shop is
    // visited so that the chest can be paid for.
    void BuyClassicChestAtHome() {
        CurrenciesController::AddCurrency(Currency::CO, 10000, Placement::debug);
        Tap("UI/NavBar/Mover/Bar/Shop");
        ASSERT_TRUE(Reaches("ClassicChest/Card"));
        Tap("ClassicChest/Card");
        // The cast gives the lambda a bool result; without it the lambda would return the handle
        // itself.
        ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Popup()); }, 5.f));
        _game->Wait(1.f);
    }

    /// The coins that the dealt cards pay.
    static std::int64_t CoinsOnCards() {
        // Hero cards add 0 and a coin card adds its Quantity once, since that is the sum for the
        // whole card. A card with NewCards 3 and a Quantity of 150 adds 150, not 450.
        std::int64_t coins = 0;
        for (const auto& card : Popup()->Cards()) {
            coins += card->Data().IsCurrency ? card->Data().Currency.Quantity : 0;
        }
        return coins;
    }

    /// What the counter of cards on the chest reads.
    std::string CounterText() const {
        // Searches the dump of the texts on screen and returns the first whose path runs through a
        // Counter node, so it reads what the player sees and not the chest's data.
        const Json texts = _game->Ui()["texts"];
        for (const Json& text : texts.Items()) {
            if (text["path"].AsString().find("/Counter/") != std::string::npos) {
                return text["text"].AsString();
            }
        }
        // Without a counter on screen the result is empty, so a comparison with a number fails and
        // shows it.
        return {};
    }

    /// Taps until the chest opens, then waits for its cards to be dealt.
    void TapOpen() {
        ASSERT_TRUE(_game->WaitUntil([] { return Popup() && Popup()->CanTap(); }, 5.f));
        // The popup's own opening takes no taps.
        _game->Wait(0.5f);
        // The step starts at 0 and a tap moves it on by one, so a fresh chest takes TapsToOpen + 1
        // taps: the upgrades and then the one that opens it. A test that has made the upgrade taps
        // itself enters with the step at TapsToOpen, and the loop taps once.
        while (Popup()->CurrentStep() <= PowersChestPopupView::TapsToOpen) {
            ASSERT_TRUE(_game->WaitUntil([] { return Popup()->CanTap(); }, 5.f));
            _game->Tap(Middle);
            // Gives the tap time to act before the step and CanTap are read again.
            _game->Wait(0.1f);
        }
        // Both conditions count: the cards must be dealt, and the popup must take taps again,
        // because callers tap right after this to collect the cards.
        ASSERT_TRUE(_game->WaitUntil([] { return Popup()->CardsRevealed() && Popup()->CanTap(); }, 10.f));
    }

    /// The buttons in reach that are not the chest's own.
    static std::vector<std::string> ReachedBehindTheChest() {
        // An empty result means that the chest's popup keeps all other buttons out of reach. Paths
        // are returned, not a count, so that a failed comparison names the button that could still
        // be tapped.
        std::vector<std::string> behind;
        for (const CanvasSighting& button : CanvasQuery::Buttons()) {
            if (!button.path.starts_with("UI/Popups/PowersChest/")) {
                behind.push_back(button.path);
            }
        }
        return behind;
    }
};

class SeasonChestJourney : public ChestJourney {
protected:
    // The variant is set in the constructor, which gtest runs before SetUp and the test body, so
    // it is in place before either can start anything.
    SeasonChestJourney() { ConfigureVariant("chapters"); }
};

// Two chests wait in one list: the first is given by the game itself, and the second is opened
// while the first is still on show. The callback belongs to the second, so it must stay silent
// until that one is done.
TEST_F(ChestJourney, ChestsGrantedTogetherShowOneAfterAnotherAndGiveTheirCards) {
    OpenHome();
    const auto characters = ServiceController::Get<CharactersManager>();
    int closed = 0;
    // A player far enough in the world who has never met the heroes is given the first chest of cards.
    WorldDataModel().SetTotalCountriesConqueredCount(3);
    // The count of countries changed while home was already open, so the test leaves for the shop
    // and comes back, and expects the chest on that return.
    Tap("UI/NavBar/Mover/Bar/Shop");
    Tap("UI/NavBar/Mover/Bar/Home");
    ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Popup()); }, 5.f));
    EXPECT_EQ(Chests()->CurrentChestType, ChestType::CommonFtue);
    // The null prize leaves it to the controller to make one, and the last false is the argument
    // that other calls here label paidChest. The chest on show is not replaced: the new one joins
    // the stored list, which then holds 2.
    Chests()->Open(ChestType::Legendary, "debug", [&] { ++closed; }, nullptr, {}, false);
    EXPECT_TRUE(Chests()->IsChestFlowActive());
    EXPECT_EQ(Json::Parse(Preferences::GetString(ChestsController::PendingKey)).Size(), 2u);

    // The very first chest brings the first hero, and its discovery asks whether to wear it.
    TapOpen();
    EXPECT_EQ(Popup()->Cards().size(), 1u);
    Look("first-chest-dealt");
    _game->Tap(Middle);
    ASSERT_TRUE(Reaches("Cubby"));
    AnswerDiscovery();
    EXPECT_TRUE(characters->GetCharacterById("cubby_char")->IsUnlocked());

    // The second one follows a frame later, in a popup of its own.
    ASSERT_TRUE(_game->WaitUntil([] { return Popup() && Popup()->CurrentStep() == 0; }, 5.f));
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(Chests()->CurrentChestType, ChestType::Legendary);
    // Read before the chest is opened, so that the check further down covers the whole opening:
    // the balance must grow by exactly what the cards showed.
    const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
    TapOpen();
    Look("legendary-dealt");
    const std::int64_t paid = CoinsOnCards();
    _game->Tap(Middle);
    _game->Wait(3.f);
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins + paid);
    // The test does not fix whether this chest brings a new hero, so the discovery is answered
    // only when the last card is a new one. The popup is tested first, because without a discovery
    // it may have closed during the 3 seconds.
    if (Popup() && !Popup()->Cards().empty() && Popup()->Cards().back()->Data().IsNew) {
        AnswerDiscovery();
    }
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 5.f));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Chests()->IsChestFlowActive());
    EXPECT_EQ(Preferences::GetString(ChestsController::PendingKey), "[]");
    // Both chests are counted, the one given by the game and the one opened by the test, and the
    // cache is empty once the last is done.
    EXPECT_EQ(ServiceController::Get<PowersChestController>()->NewCharChestsOpened(), 2);
    EXPECT_TRUE(ServiceController::Get<PowersChestController>()->CachedChestJson().empty());
}

// Each language words the prompt whole, with its own marks around it: the card chest's and the classic chest's alike.
TEST_F(ChestJourney, TheChestsPromptIsPunctuatedAsItsLanguageWritesIt) {
    OpenHome();
    // Forget lets the language change run without being awaited, so the second that follows gives
    // it time to finish. The change has to come before the purchase, for the popup to be built
    // with the Spanish words.
    ServiceController::Get<LanguageManager>()->SetLanguage(SupportedLanguage::Spanish).Forget();
    _game->Wait(1.f);
    ASSERT_NO_FATAL_FAILURE(BuyClassicChestAtHome());
    // The phrase is matched with its opening mark, so a prompt that merely had a closing mark
    // added to a translated text would fail.
    EXPECT_TRUE(Shows("¡Toca para abrir!")) << _game->Ui().Dump();
}

TEST_F(ChestJourney, AClassicChestFromTheShopRevealsItsSkinAndUnlocksIt) {
    ASSERT_NO_FATAL_FAILURE(BuyClassicChest());
    EXPECT_TRUE(Shows("Tap to open!")) << "worded as the card chest's prompt";
    Look("classic-closed");
    const std::string skin = Chests()->CurrentPrize->Skin;
    ASSERT_FALSE(skin.empty());
    // The purchase itself unlocks the skin, before any tap. The taps below only reveal it, so
    // leaving early cannot cost the player the skin.
    EXPECT_TRUE(ServiceController::Get<SkinController>()->IsSkinUnlocked(skin));

    // A second tap skips to the flash.
    _game->Tap(Middle);
    _game->Wait(0.3f);
    _game->Tap(Middle);
    _game->Wait(1.f);
    const std::string title = ServiceController::Get<SkinController>()->GetSkinById(skin)->Title();
    EXPECT_TRUE(Shows(title));
    Look("classic-revealed");
    Tap("Buttons/Continue");
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 5.f));
    EXPECT_EQ(Preferences::GetString(ChestsController::PendingKey), "[]");
    // A classic chest from the shop raises the count of classic purchases and leaves the count of
    // card chests at 0.
    EXPECT_EQ(ServiceController::Get<PowersChestController>()->ClassicChestPurchaseCount(), 1);
    EXPECT_EQ(ServiceController::Get<PowersChestController>()->NewCharChestsOpened(), 0);
}

// A banner is already standing when the chest opens, and another is asked for during it. The first
// has to step back into the queue ahead of the second, and both return once the chest is gone.
TEST_F(ChestJourney, TheBannersKeepOffAChestsRevealAndWaitUntilItIsDone) {
    OpenHome();
    LiveNotificationService& banners = *ServiceController::Get<LiveNotificationService>();
    int taps = 0;
    NotificationRequest shown("Mission complete!", 30.f);
    shown.TapAction = [&taps] { ++taps; };
    banners.Show(shown);
    ASSERT_TRUE(_game->WaitUntil([&banners] { return banners.IsShowing(); }, 5.f));
    _game->Wait(1.f);
    // No callback and no chosen prize are given: the chest serves here only to cover the banners.
    Chests()->Open(ChestType::Classic, "debug", {}, nullptr, {}, /*paidChest=*/false);
    ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Popup()); }, 5.f));
    banners.Show(NotificationRequest("A later one", 2.f));
    // This notification is asked for while the chest is up as well, and it does not add to the
    // count of 2 checked below.
    ServiceController::Get<WeeklyMissionsNotificationController>()->Show(nullptr);
    _game->Wait(1.f);
    Look("banners-held-back");
    EXPECT_EQ(ReachedBehindTheChest(), std::vector<std::string>{}) << "the banner that stood before it takes no tap";
    EXPECT_FALSE(Shows("Mission complete!"));
    // Taps near the top of the screen, above the chest, to show that the banner's action does not
    // run while the chest is open.
    _game->Tap({270.f, 60.f});
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(banners.QueuedCount(), 2u) << "the covered one waits, before the later one";
    EXPECT_EQ(CurrentPopup(), "PowersChestPopupView");

    ServiceController::Get<UIController>()->CloseCurrentPopup();
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 5.f));
    // The queue is empty only when the later banner has come up, and that may take the first one's
    // full 30 seconds. The limit of 35 leaves room for this, so shortening it means shortening the
    // first banner too.
    EXPECT_TRUE(_game->WaitUntil([&banners] { return banners.QueuedCount() == 0 && banners.IsShowing(); }, 35.f));
    _game->Wait(0.5f);
    Look("banner-after");
}

TEST_F(ChestJourney, AClassicChestLeavesAWornHeroOn) {
    OpenHome();
    ServiceController::Get<CharactersManager>()->SelectCharacter("dotti_char");
    const auto skins = ServiceController::Get<SkinController>();
    // Makes sure that a hero is really worn; otherwise the last check could pass without saying
    // anything about heroes.
    ASSERT_TRUE(skins->GetCurrentSkin()->IsCharacterPowerSkin());
    const std::string worn = skins->GetCurrentSkin()->Id();
    ASSERT_NO_FATAL_FAILURE(BuyClassicChestAtHome());
    // Kept now, while the chest is still the current one, for the check after the popup has
    // closed.
    const std::string won = Chests()->CurrentPrize->Skin;
    _game->Tap(Middle);
    _game->Wait(0.3f);
    _game->Tap(Middle);
    _game->Wait(1.f);
    Tap("Buttons/Continue");
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 5.f));
    EXPECT_TRUE(skins->IsSkinUnlocked(won));
    EXPECT_EQ(skins->GetCurrentSkin()->Id(), worn);
}

TEST_F(SeasonChestJourney, AClassicChestsRevealHoldsTheSeasonsPanelOutOfReach) {
    OpenHome();
    ChapterDataModel::Instance().SetModeEntered(true);
    ChapterDataModel::Instance().SetLatestProgressionMode(ProgressionMode::Chapter);
    ChapterDataModel::Instance().SetClaimedRewards(-1);
    // Home has to come up anew with the chapter state set above. Waiting for the season's card
    // then proves that the panel is there, so an empty list of reached buttons further down means
    // that it is covered, not that it is missing.
    Relaunch();
    ASSERT_TRUE(Reaches("ChaptersLevelPanel/Body/Card"));
    Chests()->Open(ChestType::Classic, "debug", {}, nullptr, {}, /*paidChest=*/false);
    ASSERT_TRUE(_game->WaitUntil([this] { return Popup() && Shows("Tap to open"); }, 5.f));
    // Checked once with the chest still closed and again after the reveal, since the popup shows a
    // different view in each.
    EXPECT_EQ(ReachedBehindTheChest(), std::vector<std::string>{});
    _game->Wait(1.f);
    _game->Tap(Middle);
    // A part of the button's path is looked for here, where other waits look for a wording.
    ASSERT_TRUE(_game->WaitUntil([this] { return Shows("Buttons/Continue"); }, 5.f));
    _game->Wait(1.f);
    Look("classic-over-season");
    // The reveal covers the season's panel, and a tap there, or where the play button lies, does nothing.
    EXPECT_EQ(ReachedBehindTheChest(), std::vector<std::string>{});
    _game->Tap({270.f, 160.f});
    _game->Tap({270.f, 770.f});
    _game->Wait(1.f);
    EXPECT_EQ(CurrentPopup(), "PowersChestPopupView") << "the skin is still shown";
    Tap("Buttons/Continue");
    EXPECT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 5.f));
}

TEST_F(ChestJourney, AChapterFamilySkinIsRevealedInTheSeasonsColours) {
    OpenHome();
    // The prize is made for a named skin and passed in, so the test does not depend on which skin
    // a random choice would give.
    Chests()->Open(ChestType::Classic, "debug", Action{}, Chests()->GeneratePrize(ChestType::Classic, "chewy"), {},
                   /*paidChest=*/false);
    // With the season on, the family's own character skips its chest and is revealed at once.
    ASSERT_TRUE(_game->WaitUntil([this] { return Popup() && Shows("Continue"); }, 5.f));
    EXPECT_FALSE(Shows("Tap to open"));
    _game->Wait(1.5f);
    const auto classic = Popup()->Owner().GetInChildren<PowersChestClassicDiscoveryView>();
    ASSERT_TRUE(classic);
    const Handle<Node> header = classic->Owner().Find("Skin/TopArea/Header");
    ASSERT_TRUE(header);
    // A node can be found though it or a parent is switched off, so being found is not enough to
    // show that the player sees the header.
    EXPECT_TRUE(header->ActiveInHierarchy());
    const auto gradient = header->Get<GradientEffect>();
    ASSERT_TRUE(gradient);
    // The expected colours are read from ChaptersController, so a change of the season's palette
    // needs no change here.
    EXPECT_EQ(gradient->FirstColor(), ChaptersController::HeaderLeftColor());
    EXPECT_EQ(gradient->SecondColor(), ChaptersController::HeaderRightColor());
    Look("classic-chapter-skin");
}

TEST_F(ChestJourney, AClassicChestOpensAndClosesByTheKeys) {
    ASSERT_NO_FATAL_FAILURE(BuyClassicChest());
    // The title is taken while the chest is the current one and used twice: it must be absent
    // before the chest opens and present after the reveal.
    const std::string title =
        ServiceController::Get<SkinController>()->GetSkinById(Chests()->CurrentPrize->Skin)->Title();

    // Escape hurries a chest and leaves it, but opening is the main action, Enter's alone.
    _game->Press(Key::Escape);
    _game->Wait(0.5f);
    // After a key press the prompt names Enter, where the chest opened by touch asks for a tap.
    EXPECT_TRUE(Shows("Press Enter to open!")) << _game->Ui().Dump();
    EXPECT_FALSE(Shows(title));
    _game->Press(Key::Enter);
    _game->Wait(0.3f);
    // Then Escape skips to the flash, as a second tap would.
    _game->Press(Key::Escape);
    _game->Wait(1.5f);
    EXPECT_TRUE(Shows(title));
    // On the revealed skin the main action is to continue, so the same key that opened the chest
    // now closes the popup.
    _game->Press(Key::Enter);
    EXPECT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 5.f));
}

TEST_F(ChestJourney, EscapeNeverUpgradesOrOpensACardChest) {
    OpenHome();
    Chests()->Open(ChestType::Common, "debug", {}, Chests()->GeneratePrize(ChestType::Common, "debug"), {}, false);
    ASSERT_TRUE(_game->WaitUntil([] { return Popup() && Popup()->CanTap(); }, 5.f));
    _game->Wait(0.5f);
    // Three presses leave the step at 0. The Enter that follows moves it to 1, which shows that
    // the popup was listening to keys all along and that it was Escape that did nothing.
    for (int press = 0; press < 3; ++press) {
        _game->Press(Key::Escape);
        _game->Wait(0.3f);
    }
    EXPECT_EQ(Popup()->CurrentStep(), 0);
    _game->Press(Key::Enter);
    _game->Wait(0.3f);
    EXPECT_EQ(Popup()->CurrentStep(), 1);
}

TEST_F(ChestJourney, TheRevealedSkinIsLeftByEscapeItsOneWayOn) {
    OpenHome();
    Chests()->OpenInSequence({ChestType::Classic}, "debug", [] {});
    ASSERT_TRUE(_game->WaitUntil([this] { return Popup() && Shows("Tap to open"); }, 5.f));
    _game->Wait(1.f);
    _game->Press(Key::Enter);
    _game->Wait(0.3f);
    _game->Press(Key::Escape);
    _game->Wait(1.5f);
    // Confirms that the first Escape ended at the reveal, so that the second one is known to leave
    // the revealed skin and not to hurry the opening.
    ASSERT_TRUE(Shows("Buttons/Continue"));
    _game->Press(Key::Escape);
    EXPECT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 5.f));
}

// Both chests pass through the loop, and the callback belongs to the sequence as a whole, not to a
// single chest.
TEST_F(ChestJourney, ClassicChestsInASequenceFollowInOnePopupAndCallBackOnce) {
    OpenHome();
    int done = 0;
    Chests()->OpenInSequence({ChestType::Classic, ChestType::Classic}, "debug", [&] { ++done; });
    for (int chest = 0; chest < 2; ++chest) {
        ASSERT_TRUE(_game->WaitUntil([this] { return Popup() && Shows("Tap to open"); }, 5.f)) << chest;
        _game->Wait(1.f);
        _game->Tap(Middle);
        _game->Wait(2.f);
        ASSERT_TRUE(Shows("Continue"));
        if (chest == 0) {
            Look("classic-first");
        }
        Tap("Buttons/Continue");
        // After the first chest the count is still 0. After the second it is 1 as soon as Continue
        // has been tapped, before the wait for the popup to close; the check after that wait shows
        // that closing does not call back again.
        EXPECT_EQ(done, chest == 0 ? 0 : 1);
    }
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 5.f));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Chests()->IsChestFlowActive());
    EXPECT_EQ(Preferences::GetString(ChestsController::PendingKey), "[]");
}

// The popup is closed before its first tap, and not by the player. The chest must still count as
// opened, leave the stored list and end the flow, or it would either be lost or block the ones
// after it.
TEST_F(ChestJourney, AChestWhosePopupIsClosedFromOutsideIsStillGiven) {
    OpenHome();
    Chests()->Open(ChestType::Rare, "debug", {}, nullptr, {}, false);
    ASSERT_TRUE(_game->WaitUntil([] { return Popup() && Popup()->CanTap(); }, 5.f));
    ServiceController::Get<UIController>()->ClosePopup(Popup());
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 5.f));
    EXPECT_FALSE(Chests()->IsChestFlowActive());
    EXPECT_EQ(ServiceController::Get<PowersChestController>()->NewCharChestsOpened(), 1);
    EXPECT_EQ(Preferences::GetString(ChestsController::PendingKey), "[]");
}

TEST_F(ChestJourney, AClassicChestClosedFromOutsideBeforeItsRevealStillGivesItsSkin) {
    OpenHome();
    const Handle<SkinModel> locked = ServiceController::Get<SkinController>()->TryGetRandomClassicLockedSkin();
    ASSERT_TRUE(locked);
    const std::string skin = locked->Id();
    // Asks the service at each call, because the relaunch lies between the start of the test and
    // the checks.
    const auto owned = [&skin] { return ServiceController::Get<SkinController>()->IsSkinUnlocked(skin); };
    // Left by an earlier run, which stored it and never opened it: nothing has unlocked its skin yet.
    Chests()->Save({MakeRef<ChestPrize>(77, ChestType::Classic, 0, 0, skin, 0)});
    ASSERT_NO_FATAL_FAILURE(Relaunch());
    ASSERT_TRUE(_game->WaitUntil([this] { return Popup() && Shows("Tap to open"); }, 5.f));
    // The skin must still be locked here, or the last check would not prove that closing the popup
    // is what gives it.
    EXPECT_FALSE(owned());
    ServiceController::Get<UIController>()->ClosePopup(Popup());
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 5.f));
    EXPECT_FALSE(Chests()->IsChestFlowActive());
    EXPECT_EQ(Preferences::GetString(ChestsController::PendingKey), "[]");
    EXPECT_TRUE(owned()) << "the chest is forgotten, so its skin is given";
}

// The cached deal remembers the hero's count from when it was made, but the popup must count on
// from the present one. With 0 cards owned at the deal, 9 gained since and 6 in the chest, the
// card starts at 9 and ends at 15, and the hero then has 15.
TEST_F(ChestJourney, ACachedChestCountsItsCardsOnFromTheHerosCardsOfNow) {
    OpenHome();
    const auto characters = ServiceController::Get<CharactersManager>();
    const Handle<CharacterModel> cubby = characters->GetCharacterById("cubby_char");
    const int owned = cubby->CardCount();
    // Dealt before a restart, and shown after another chest gave the same hero cards.
    PowersChestOpenModel content;
    // Designated initialisers have to follow the order in which the struct declares its fields,
    // here and in the other cached chests below. Cards is the count at the time of the deal, which
    // the 9 cards added later make out of date.
    content.Characters.push_back({.Character = cubby,
                                  .NewCards = 6,
                                  .Cards = owned,
                                  .RequiredCards = CharactersUtils::GetUpgradeCardsRequired("cubby_char"),
                                  .CharacterId = "cubby_char"});
    const auto cards = ServiceController::Get<PowersChestController>();
    cards->SetCachedChestJson(JsonSerializer::Serialize(content));
    // The cached content belongs to one prize, so this id has to equal the one of the prize passed
    // to Open.
    cards->SetCachedChestPrizeId(42);
    characters->AddCharacterCardCount("cubby_char", 9);
    Chests()->Open(ChestType::Common, "debug", {}, MakeRef<ChestPrize>(42, ChestType::Common, 0, 0, "", 0), {}, false);
    ASSERT_NO_FATAL_FAILURE(TapOpen());
    ASSERT_EQ(Popup()->Cards().size(), 1u);
    EXPECT_EQ(Popup()->Cards().front()->Data().Cards, owned + 9);
    EXPECT_EQ(Popup()->Cards().front()->TotalCards(), owned + 15);
    _game->Tap(Middle);
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 5.f));
    // The hero gets the 6 dealt cards on top of the 9, so the cached count does not overwrite what
    // was gained in between.
    EXPECT_EQ(cubby->CardCount(), owned + 15);
}

TEST_F(ChestJourney, UpgradeTapsRaiseTheChestThroughItsRarities) {
    OpenHome();
    // A chest cached for its prize is shown as it was rolled: three of its taps raise it.
    PowersChestOpenModel content;
    content.Cards = 10;
    // Three rarity steps take the chest from Common to Legendary, and the card steps take its
    // count from 10 to 15 and then to 30. Both results are looked for on screen after the last
    // tap.
    content.Upgrades = {{ChestUpgradeType::UpgradeRarity, 0},
                        {ChestUpgradeType::AddCard, 5},
                        {ChestUpgradeType::UpgradeRarity, 0},
                        {ChestUpgradeType::AddCard, 15},
                        {ChestUpgradeType::UpgradeRarity, 0}};
    // IsCurrency turns the hero's 3 cards into coins, so opening the chest pays 150.
    content.Characters.push_back(
        {.Character = ServiceController::Get<CharactersManager>()->GetCharacterById("cubby_char"),
         .NewCards = 3,
         .Currency = {Currency::CO, 150},
         .IsCurrency = true});
    const auto cards = ServiceController::Get<PowersChestController>();
    cards->SetCachedChestJson(JsonSerializer::Serialize(content));
    cards->SetCachedChestPrizeId(42);
    Chests()->Open(ChestType::Common, "debug", {}, MakeRef<ChestPrize>(42, ChestType::Common, 0, 0, "", 0), {}, false);

    ASSERT_TRUE(_game->WaitUntil([] { return Popup() && Popup()->CanTap(); }, 5.f));
    _game->Wait(0.5f);
    const auto landing = Popup()->Owner().Find("Content/Page/ChestRoot/Landing")->Get<ParticleImage>();
    // Makes the upgrade taps itself and leaves the opening tap to TapOpen. The loop also indexes
    // Upgrades, so the list above needs at least TapsToOpen entries.
    for (int tap = 0; tap < PowersChestPopupView::TapsToOpen; ++tap) {
        ASSERT_TRUE(_game->WaitUntil([] { return Popup()->CanTap(); }, 5.f)) << tap;
        _game->Tap(Middle);
        _game->Wait(0.2f);
        if (tap == 2) {
            Look("upgrading");
        }
        // A tap that adds cards makes the chest hop, and it lands in a puff of dust, which its clip's event starts.
        if (content.Upgrades[tap].UpgradeType == ChestUpgradeType::AddCard) {
            // Polls for up to half a second, since the puff starts some way into the hop and not
            // with the tap.
            EXPECT_TRUE(_game->WaitUntil([&] { return landing->ParticleCount() > 0; }, 0.5f)) << tap;
        }
    }
    ASSERT_TRUE(_game->WaitUntil([] { return Popup()->CanTap(); }, 5.f));
    EXPECT_TRUE(Shows("Legendary"));
    EXPECT_TRUE(Shows("30"));
    EXPECT_TRUE(Shows("Tap to open!"));
    Look("legendary-ready");
    const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
    TapOpen();
    _game->Tap(Middle);
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 5.f));
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins + 150);
    EXPECT_TRUE(cards->CachedChestJson().empty());
}

TEST_F(ChestJourney, TheCounterOfAChestWithANewHeroEndsAtTheCardsItDeals) {
    OpenHome();
    // The new hero's first card comes beside the cards that the chest and its taps count.
    const auto characters = ServiceController::Get<CharactersManager>();
    PowersChestOpenModel content;
    content.Cards = 6;
    content.HasNewCharacter = true;
    // The counter starts at 6 + 1 = 7, the one being the new hero's card, and three taps add 1
    // each, which makes 10. That equals the 9 and 1 cards dealt below. The last two entries add 0
    // and are there to give each tap an upgrade.
    content.Upgrades = {{ChestUpgradeType::AddCard, 1},
                        {ChestUpgradeType::AddCard, 1},
                        {ChestUpgradeType::AddCard, 1},
                        {ChestUpgradeType::AddCard, 0},
                        {ChestUpgradeType::AddCard, 0}};
    content.Characters.push_back({.Character = characters->GetCharacterById("cubby_char"), .NewCards = 9});
    content.Characters.push_back(
        {.Character = characters->GetCharacterById("paws_char"), .NewCards = 1, .IsNew = true});
    const auto cards = ServiceController::Get<PowersChestController>();
    cards->SetCachedChestJson(JsonSerializer::Serialize(content));
    cards->SetCachedChestPrizeId(43);
    Chests()->Open(ChestType::Common, "debug", {}, MakeRef<ChestPrize>(43, ChestType::Common, 0, 0, "", 0), {}, false);

    ASSERT_TRUE(_game->WaitUntil([] { return Popup() && Popup()->CanTap(); }, 5.f));
    EXPECT_EQ(CounterText(), "7");
    _game->Wait(0.5f);
    for (int tap = 0; tap < PowersChestPopupView::TapsToOpen; ++tap) {
        ASSERT_TRUE(_game->WaitUntil([] { return Popup()->CanTap(); }, 5.f)) << tap;
        _game->Tap(Middle);
        _game->Wait(0.2f);
    }
    ASSERT_TRUE(_game->WaitUntil([] { return Popup()->CanTap(); }, 5.f));
    // Leaves the counter time to reach its final number before it is read.
    _game->Wait(1.f);
    EXPECT_EQ(CounterText(), "10");
    Look("new-hero-ready");
    TapOpen();
    int dealt = 0;
    // Sums the cards as they were dealt, so the final counter is compared with the popup's own
    // cards and not with the content written above.
    for (const auto& card : Popup()->Cards()) {
        dealt += card->Data().NewCards;
    }
    EXPECT_EQ(dealt, 10);
}

TEST_F(ChestJourney, CoinCardsArePaidOnceThoughTheGameRestartsBeforeTheChestIsDone) {
    OpenHome();
    // With no hero yet, a legendary chest brings one, and the cards that nobody can take come as coins.
    Chests()->Open(ChestType::Legendary, "debug", {}, nullptr, {}, false);
    const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
    TapOpen();
    const std::int64_t paid = CoinsOnCards();
    // With no coin cards the checks of the balance would pass without proving anything, so the
    // test stops here.
    ASSERT_GT(paid, 0);
    ASSERT_TRUE(Popup()->Cards().back()->Data().IsNew);
    _game->Tap(Middle);
    ASSERT_TRUE(_game->WaitUntil([] { return Popup()->Discovery()->IsAnimating(); }, 5.f));
    // The coins are already paid while the hero is being shown, though the chest is not yet done.
    // That gap is where the restart falls.
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins + paid);

    // Quit while the new hero is shown: the chest comes back with its cards, and its coins are not paid again.
    const auto before = ServiceController::Get<GameFlowController>();
    GameReloader::ReloadGame();
    const auto reopened = [&] {
        // During the reload the service may not be there yet, so it is asked for with TryGet and
        // tested before use.
        const auto ui = ServiceController::TryGet<UIController>();
        return !before && ui && ui->TryGetOpenPopup<PowersChestPopupView>();
    };
    ASSERT_TRUE(_game->WaitUntil(reopened, 10.f));
    EXPECT_EQ(Chests()->CurrentChestType, ChestType::Legendary);
    TapOpen();
    _game->Tap(Middle);
    AnswerDiscovery();
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 5.f));
    // The same sum as before the restart: the cards are dealt and collected a second time, and the
    // balance does not move.
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins + paid);
    EXPECT_EQ(Preferences::GetString(ChestsController::PendingKey), "[]");
}

TEST_F(ChestJourney, AChestCutOffByARestartKeepsItsCardsThoughAnotherChestIsShownBeforeIt) {
    OpenHome();
    Chests()->Open(ChestType::Legendary, "debug", {}, nullptr, {}, false);
    // Kept for two uses: to be stored again behind another chest, and to be known by its Id when
    // it comes back.
    const Ref<ChestPrize> cutOff = Chests()->CurrentPrize;
    TapOpen();
    const std::int64_t paid = CoinsOnCards();
    ASSERT_GT(paid, 0);
    _game->Tap(Middle);
    ASSERT_TRUE(_game->WaitUntil([] { return Popup()->Discovery()->IsAnimating(); }, 5.f));
    // The cards as rolled, to compare with what is cached when this chest returns.
    const std::string dealt = ServiceController::Get<PowersChestController>()->CachedChestJson();

    // Quit while the new hero is shown, with a chest granted earlier and not yet shown ahead of it: that one is dealt
    // first at the next start.
    Chests()->Save({MakeRef<ChestPrize>(77, ChestType::Rare, 0, 0, "", 0), cutOff});
    ASSERT_NO_FATAL_FAILURE(Relaunch());
    ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Popup()); }, 5.f));
    EXPECT_EQ(Chests()->CurrentPrize->Id, 77);
    TapOpen();
    _game->Tap(Middle);
    if (Popup() && !Popup()->Cards().empty() && Popup()->Cards().back()->Data().IsNew) {
        AnswerDiscovery();
    }

    // Then the chest cut off comes back as it was dealt, and its coins are not paid again.
    ASSERT_TRUE(_game->WaitUntil([&] { return Popup() && Chests()->CurrentPrize->Id == cutOff->Id; }, 5.f));
    EXPECT_EQ(ServiceController::Get<PowersChestController>()->CachedChestJson(), dealt);
    // Read only now, because chest 77 may have paid coins of its own since the restart.
    const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
    TapOpen();
    Look("cut-off-chest-dealt-again");
    _game->Tap(Middle);
    AnswerDiscovery();
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 5.f));
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins) << "its coin cards were paid before the restart";
    EXPECT_EQ(Preferences::GetString(ChestsController::PendingKey), "[]");
    EXPECT_FALSE(Preferences::HasKey(PowersChestController::WaitingChestsKey)) << "nothing is left aside";
}

TEST_F(ChestJourney, AClassicRevealCutOffByARestartShowsTheChestStoredForIt) {
    OpenHome();
    const Handle<SkinModel> skin = ServiceController::Get<SkinController>()->TryGetRandomClassicLockedSkin();
    ASSERT_TRUE(skin);
    const std::string skinId = skin->Id();
    ServiceController::Get<SkinNotificationController>()->ShowSkinUnlockedPopup(skin);
    ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Popup()); }, 5.f));
    _game->Wait(1.f);

    // One chest is stored for the reveal, and it is the one shown and cached.
    const auto storedIds = [] {
        std::vector<int> ids;
        for (const Json& prize : Json::Parse(Preferences::GetString(ChestsController::PendingKey)).Items()) {
            ids.push_back(static_cast<int>(prize["Id"].AsInt()));
        }
        return ids;
    };
    const int shown = Chests()->CurrentPrize->Id;
    EXPECT_EQ(storedIds(), std::vector{shown});
    EXPECT_EQ(ServiceController::Get<PowersChestController>()->CachedChestPrizeId(), shown);

    // Cut off before the reveal: the next start shows that chest again as it was cached, with no stale cache.
    std::vector<std::string> staleCaches;
    const Log::Listener listener([&staleCaches](LogType, std::string_view message) {
        if (message.find("cache mismatch") != std::string_view::npos) {
            staleCaches.emplace_back(message);
        }
    });
    GameReloader::ReloadGame();
    ASSERT_TRUE(_game->WaitUntil([&] { return Popup() && Chests()->CurrentPrize; }, 20.f));
    EXPECT_EQ(Chests()->CurrentPrize->Id, shown);
    EXPECT_EQ(Chests()->CurrentPrize->Skin, skinId);
    // Home shows it by itself, and it hears nothing for a moment once it has come in.
    _game->Wait(2.f);
    _game->Tap(Middle);
    ASSERT_TRUE(Reaches("Continue"));
    Tap("Buttons/Continue");
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 5.f));
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(staleCaches.empty()) << staleCaches.front();
    EXPECT_TRUE(storedIds().empty());
    EXPECT_TRUE(ServiceController::Get<SkinController>()->IsSkinUnlocked(skinId));
}

TEST_F(ChestJourney, ANewerCopyFromAnotherDeviceLeavesTheCardsOfAChestStillToBeGiven) {
    OpenHome();
    Chests()->Open(ChestType::Legendary, "debug", {}, nullptr, {}, false);
    const int cutOff = Chests()->CurrentPrize->Id;
    TapOpen();
    ASSERT_GT(CoinsOnCards(), 0);
    _game->Tap(Middle);
    ASSERT_TRUE(_game->WaitUntil([] { return Popup()->Discovery()->IsAnimating(); }, 5.f));
    const std::string dealt = ServiceController::Get<PowersChestController>()->CachedChestJson();

    // Quit while the new hero is shown; at the next start a newer copy of the heroes, from a device with no chest
    // cached, is merged before the chest comes back.
    const auto ours = MakeRef<CharactersServerData>();
    const auto theirs = MakeRef<CharactersServerData>();
    ours->InitFromMissingLocalRaw();
    theirs->InitFromMissingLocalRaw();
    // The later time makes the other copy the newer one. Its selected hero must win, while its
    // empty cached chest must not wipe ours, because the stored list still holds that chest.
    theirs->LastUpdateTime = TrustedTime::Timestamp() + 100;
    theirs->SelectedCharacter.Value = "cubby_char";
    theirs->CachedChestJson.Value.clear();
    ours->MergeWith(theirs.Get(), /*isMergeAccounts=*/false);
    ours->AfterMerge();
    // Proves that the merge took the newer copy; if it had been ignored, the unchanged cache below
    // would say nothing.
    EXPECT_EQ(VandorStorage::GetString(ours->SelectedCharacter.Key()), "cubby_char") << "the newer copy is taken";
    EXPECT_EQ(ServiceController::Get<PowersChestController>()->CachedChestJson(), dealt);

    ASSERT_NO_FATAL_FAILURE(Relaunch());
    ASSERT_TRUE(_game->WaitUntil([&] { return Popup() && Chests()->CurrentPrize->Id == cutOff; }, 5.f));
    const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
    TapOpen();
    _game->Tap(Middle);
    AnswerDiscovery();
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 5.f));
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins) << "its coin cards were paid before the restart";
}

TEST_F(ChestJourney, AChestIsForgottenInTheSameSaveThatGivesItsCards) {
    OpenHome();
    // What a game killed at the moment the chest is done would find on the disk.
    std::optional<Json> onDisk;
    Chests()->Open(
        ChestType::Legendary, "debug",
        [&] { onDisk = Json::Parse(*Files::ReadIfExists(Paths::Data("preferences.json"))); }, nullptr, {}, false);
    TapOpen();
    _game->Tap(Middle);
    ASSERT_TRUE(_game->WaitUntil([] { return Popup()->Discovery()->IsAnimating(); }, 5.f));
    AnswerDiscovery();
    ASSERT_TRUE(_game->WaitUntil([&] { return onDisk.has_value(); }, 5.f));
    // Both entries must change in one save. With the cards given and the chest still listed, a
    // restart would show it again; with the chest gone and its cards not yet given, they would be
    // lost.
    EXPECT_EQ((*onDisk)[PowersChestController::CachedChestJsonKey].AsString(), "") << "the cards are given";
    EXPECT_EQ((*onDisk)[ChestsController::PendingKey].AsString(), "[]") << "and the chest is not shown again";
}

TEST_F(ChestJourney, AChestClosedFromOutsideBeforeItsCoinCardsArePaidStillPaysThem) {
    OpenHome();
    Chests()->Open(ChestType::Legendary, "debug", {}, nullptr, {}, false);
    const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
    TapOpen();
    const std::int64_t paid = CoinsOnCards();
    ASSERT_GT(paid, 0);
    // Closed after the deal but before the tap that collects the cards, so the payment can come
    // only from the closing.
    ServiceController::Get<UIController>()->ClosePopup(Popup());
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 5.f));
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins + paid);
    EXPECT_FALSE(Chests()->IsChestFlowActive());
}

TEST_F(ChestJourney, AStoredClassicChestWithNoSkinLeftGivesACommonChestAtTheNextStart) {
    OpenHome();
    const auto skins = ServiceController::Get<SkinController>();
    // Each pass unlocks the skin it was given, so the loop ends when no locked classic skin is
    // left and the handle is false. The notifications are switched off so that the unlocks do not
    // bring up popups of their own.
    while (const Handle<SkinModel> skin = skins->TryGetRandomClassicLockedSkin()) {
        skins->UnlockSkinById(skin->Id(), "debug", {.IgnoreNotification = true});
    }
    // Left by a run that stored a classic chest without choosing its skin, which nothing can choose now.
    Chests()->Save({MakeRef<ChestPrize>(77, ChestType::Classic, 0, 0, "", 0)});

    ASSERT_NO_FATAL_FAILURE(Relaunch());
    ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Popup()); }, 5.f)) << "the chest is shown, not closed";
    // The chest that comes up is opened like a card chest, with upgrade taps and dealt cards,
    // though it was stored as a classic one.
    TapOpen();
    Look("classic-without-skin-dealt");
    _game->Tap(Middle);
    if (Popup() && !Popup()->Cards().empty() && Popup()->Cards().back()->Data().IsNew) {
        AnswerDiscovery();
    }
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 5.f));
    EXPECT_EQ(ServiceController::Get<PowersChestController>()->NewCharChestsOpened(), 1) << "a common chest was given";
    EXPECT_EQ(Preferences::GetString(ChestsController::PendingKey), "[]");
}

} // namespace

} // namespace Corvel
