#include "appservices/localization/LanguageManager.h"
#include "chests/ChestType.h"
#include "chests/ChestsController.h"
#include "chests/popup/PowersChestPopupView.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/ReadingDirection.h"
#include "engine/data/Enum.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/text/Localization.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "journeys/HomeJourney.h"
#include "journeys/KeysRing.h"
#include "meta/bonus/BonusGameController.h"
#include "ui/framework/UIController.h"
#include "ui/kit/parts/KeyboardFocus.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {
namespace {

using KeysRing::SettleSeconds;

/// The level end, a chest, the shop and the heroes page worked by the keys alone, in a language that reads from the
/// left and in one that reads from the right: each shows where the keys are, its hint names the key, and Tab reads
/// each page from its first control, from the side that the language reads from, before the bar under it.
class KeysAloneJourney : public HomeJourney, public testing::WithParamInterface<SupportedLanguage> {
protected:
    void SetUp() override {
        OpenHome();
        ServiceController::Get<LanguageManager>()->SetLanguage(GetParam()).Forget();
        _game->Wait(1.f);
    }

    static std::string Ring() { return KeysRing::Path(); }

    /// Where the control in the ring shows.
    static Rect RingRect() {
        const std::string path = Ring();
        for (const CanvasSighting& button : CanvasQuery::Buttons()) {
            if (button.path == path) {
                return button.rect;
            }
        }
        return {};
    }

    void Strike(Corvel::Key key) { KeysRing::Strike(*_game, key); }
    bool StrikeUntil(Corvel::Key key, std::string_view fragment, int most) {
        return KeysRing::StrikeUntil(*_game, key, fragment, most);
    }

    /// The bar's tab that opens `screen`, by the arrows from home, and Enter on it.
    void OpenFromTheBar(std::string_view tab) {
        ASSERT_TRUE(StrikeUntil(Key::Down, "NavBar/", 4)) << Ring();
        // The tabs of the shop and the heroes lie toward the side that the language reads from.
        ASSERT_TRUE(StrikeUntil(ReadingDirection::IsRightToLeft() ? Key::Right : Key::Left, tab, 4)) << Ring();
        Strike(Key::Enter);
        _game->Wait(1.f);
    }

    /// The hint of `term` as the keys word it, in the test's language.
    static std::string Hint(std::string_view term) { return Localization::Translate(term); }

    void ExpectTheRingAround(const std::string& text) {
        ASSERT_TRUE(_game->WaitUntil([this, &text] { return Shows(text); }, 10.f)) << text;
        _game->Wait(SettleSeconds);
        EXPECT_TRUE(KeysRing::IsAround(text)) << "the ring shows what Enter does: " << text;
    }

    std::string Name() const { return std::string(Enum::Name(GetParam())); }

    /// Enter plays, the pause's Leave ends the match, and its level end shows the ring around what Enter does.
    void LeaveAMatchByTheKeys() {
        Strike(Key::Enter);
        ASSERT_TRUE(_game->WaitUntil([] { return Match().GetLocalPlayer() && Local().IsStarted(); }));
        _game->Wait(1.f);
        Strike(Key::Escape);
        ASSERT_TRUE(StrikeUntil(Key::Down, "Leave", 3)) << Ring();
        Strike(Key::Enter);
        ExpectTheRingAround(Hint("TapToContinue/Keys"));
    }
};

TEST_P(KeysAloneJourney, TheLevelEndAndTheChestShowTheRingAroundWhatEnterDoesAndNameTheKey) {
    ASSERT_NO_FATAL_FAILURE(LeaveAMatchByTheKeys());
    EXPECT_FALSE(Shows(Hint("TapToContinue"))) << "a player of the keys is not told to tap";
    Look(Name() + "-level-end");
    Strike(Key::Tab);
    EXPECT_TRUE(KeysRing::IsAround(Hint("TapToContinue/Keys"))) << "Tab finds nothing else on the screen";
    Strike(Key::Enter);
    ASSERT_TRUE(_game->WaitUntil([this] { return Shows("Bar/Shop") && !Match().IsInGame(); }, 5.f));

    // The classic chest, bought from the shop by the keys.
    OpenFromTheBar("Bar/Shop");
    ASSERT_TRUE(StrikeUntil(Key::Tab, "ClassicChest/Card", 3)) << Ring();
    Strike(Key::Enter);
    ExpectTheRingAround(Hint("TapToOpen/Keys"));
    Look(Name() + "-chest");
    Strike(Key::Enter);
    ExpectTheRingAround(Localization::Translate("Chests/Continue"));
    // The skin's name settles in.
    _game->Wait(1.f);
    Look(Name() + "-chest-skin");
    Strike(Key::Enter);
    EXPECT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 5.f));
}

/// Home after a match put away by the keys shows the ring on Play; Tab goes on from there, as an arrow does, and
/// Shift+Tab comes back to it, rather than the ring leaping to the top of the page.
TEST_P(KeysAloneJourney, TabGoesOnFromTheRingThatRestsOnPlay) {
    ASSERT_NO_FATAL_FAILURE(LeaveAMatchByTheKeys());
    Strike(Key::Enter);
    ASSERT_TRUE(_game->WaitUntil([this] { return Shows("Bar/Shop") && !Match().IsInGame(); }, 5.f));
    const std::string play = Localization::Translate("Home/Play");
    ExpectTheRingAround(play);
    Look(Name() + "-home-ring-on-play");
    Strike(Key::Tab);
    const std::string afterPlay = Ring();
    ASSERT_FALSE(afterPlay.empty());
    Look(Name() + "-home-tab-from-play");
    _game->Press(Key::Shift, Key::Tab);
    _game->Wait(SettleSeconds);
    EXPECT_TRUE(KeysRing::IsAround(play)) << "Tab went to " << afterPlay << ", and Shift+Tab back to " << Ring();
}

TEST_P(KeysAloneJourney, ACardChestIsOpenedByEnterWithEachOfItsHintsNamingTheKey) {
    ServiceController::Get<ChestsController>()->OpenInSequence({ChestType::Common}, "debug", [] {});
    const auto popup = [] { return ServiceController::Get<UIController>()->TryGetOpenPopup<PowersChestPopupView>(); };
    ASSERT_TRUE(_game->WaitUntil([&popup] { return popup() && popup()->CanTap(); }, 5.f));
    // The player takes up the keys.
    Strike(Key::Tab);
    ExpectTheRingAround(Hint("CharacterPowers/cp_tap_to_upgrade/Keys"));
    Look(Name() + "-card-chest");
    while (popup()->CurrentStep() < PowersChestPopupView::TapsToOpen) {
        ASSERT_TRUE(_game->WaitUntil([&popup] { return popup()->CanTap(); }, 5.f));
        Strike(Key::Enter);
    }
    ExpectTheRingAround(Hint("TapToOpen/Keys"));
    Strike(Key::Enter);
    ASSERT_TRUE(_game->WaitUntil([&popup] { return popup()->CardsRevealed() && popup()->CanTap(); }, 10.f));
    ExpectTheRingAround(Hint("TapToContinue/Keys"));
    Look(Name() + "-card-chest-dealt");
    // On past the new hero's card, by Enter alone.
    for (int press = 0; press < 6 && !CurrentPopup().empty(); ++press) {
        Strike(Key::Enter);
        _game->Wait(1.f);
    }
    EXPECT_EQ(CurrentPopup(), "");
}

TEST_P(KeysAloneJourney, TabGoesIntoTheShopFromItsFirstCardInReadingOrder) {
    OpenFromTheBar("Bar/Shop");
    ASSERT_NE(Ring().find("Bar/Shop"), std::string::npos) << "the ring stays on the tab that Enter pressed";
    // The bar's end tab meets the window's edge, and the ring around it stays whole inside the window.
    const std::optional<Rect> around = KeysRing::Where();
    ASSERT_TRUE(around);
    EXPECT_GE(around->Min().x, 0.f);
    EXPECT_GE(around->Min().y, 0.f);
    EXPECT_LE(around->Max().x, static_cast<float>(Screen::Width()));
    Look(Name() + "-shop-tab");
    Strike(Key::Tab);
    EXPECT_TRUE(Ring().ends_with("Deals/Row/FreeDeal/Card")) << "the page's first card: " << Ring();
    const Rect first = RingRect();
    Look(Name() + "-shop-first-tab");
    Strike(Key::Tab);
    EXPECT_TRUE(Ring().ends_with("ClassicChest/Card")) << Ring();
    const Rect second = RingRect();
    EXPECT_NEAR(second.Center().y, first.Center().y, 1.f) << "the row goes on";
    EXPECT_EQ(second.Center().x < first.Center().x, ReadingDirection::IsRightToLeft())
        << "from the side that the language reads from";
    Strike(Key::Tab);
    EXPECT_NE(Ring().find("Gems/Grid/GemPack/Card"), std::string::npos) << "then the next row: " << Ring();
}

TEST_P(KeysAloneJourney, TabGoesIntoTheHeroesPageAndEnterOnALockedCardKeepsThePage) {
    OpenFromTheBar("Bar/Characters");
    Strike(Key::Tab);
    EXPECT_TRUE(Ring().ends_with("Row 1/Row/Card/Face")) << "the page's first card, not the bar's next tab: " << Ring();
    const Rect first = RingRect();
    Strike(Key::Tab);
    ASSERT_TRUE(Ring().ends_with("Row 1/Row/Card[1]/Face")) << Ring();
    EXPECT_EQ(RingRect().Center().x < first.Center().x, ReadingDirection::IsRightToLeft());
    // A skin won by a mission shows the mission and its progress on its face, and a press on it, by keys as by a tap,
    // neither leaves the page nor opens a bubble over that.
    Strike(Key::Enter);
    EXPECT_TRUE(Ring().ends_with("Row 1/Row/Card[1]/Face")) << "the page stays: " << Ring();
    Look(Name() + "-heroes-locked");
}

/// Each of the bar's own keys turns the page with the ring off the bar, also when Enter opened the page before: the
/// first Tab then goes to the new page's first control, not along the bar.
TEST_P(KeysAloneJourney, EachOfTheBarsKeysTurnsToAPageThatTabReadsFromItsFirstControl) {
    OpenFromTheBar("Bar/Characters");
    Strike(Key::Tab);
    ASSERT_TRUE(Ring().ends_with("Row 1/Row/Card/Face")) << Ring();
    struct Turn {
        std::vector<Key> held;
        Key key;
        std::string_view page;
        std::string_view first;
    };
    // The shop lies before the heroes in the bar, home after them.
    const Turn turns[] = {{{Key::Control, Key::Shift}, Key::Tab, "CharactersShop", "Deals/Row/FreeDeal/Card"},
                          {{Key::Control}, Key::Tab, "CharacterSelection", "Row 1/Row/Card/Face"},
                          {{}, Key::PageDown, "Home", ""},
                          {{}, Key::PageUp, "CharacterSelection", "Row 1/Row/Card/Face"}};
    for (const Turn& turn : turns) {
        SCOPED_TRACE(std::string(turn.page));
        if (turn.held.empty()) {
            _game->Press(turn.key);
        } else {
            _game->Press(turn.held, turn.key);
        }
        _game->Wait(SettleSeconds);
        EXPECT_EQ(Ring().find("NavBar"), std::string::npos) << "the ring left the bar: " << Ring();
        Strike(Key::Tab);
        const std::string page = "UI/MainScreens/" + std::string(turn.page) + "/";
        EXPECT_TRUE(Ring().starts_with(page)) << "Tab goes into the page, not along the bar: " << Ring();
        if (!turn.first.empty()) {
            EXPECT_TRUE(Ring().ends_with(turn.first)) << "the page's first control: " << Ring();
        }
        Look(Name() + "-bar-keys-" + std::string(turn.page));
    }
}

/// Ctrl+Tab as a quick hand types it, letting go of Ctrl in the frame that Tab goes down in, on a new player's home,
/// whose tabs further on are locked: the bar has no page to turn to, and the ring stays where it is, never moved on
/// as by Tab alone. With Shift it turns back to the heroes.
TEST_P(KeysAloneJourney, AQuickCtrlTabTurnsThePageOrDoesNothingButNeverMovesTheRing) {
    const auto quickly = [this](std::initializer_list<Key> held) {
        for (const Key modifier : held) {
            Input::PostKey(modifier, true);
        }
        _game->Wait(Driver::FrameSeconds);
        Input::PostKey(Key::Tab, true);
        for (const Key modifier : held) {
            Input::PostKey(modifier, false);
        }
        Input::PostKey(Key::Tab, false);
        _game->Wait(SettleSeconds);
    };
    Strike(Key::Tab);
    const std::string first = Ring();
    ASSERT_TRUE(first.starts_with("UI/MainScreens/Home/")) << first;
    for (int press = 0; press < 3; ++press) {
        quickly({Key::Control});
        EXPECT_EQ(Ring(), first) << "Ctrl+Tab moved the ring as Tab does";
    }
    quickly({Key::Control, Key::Shift});
    EXPECT_FALSE(Ring().starts_with("UI/MainScreens/Home/")) << "Ctrl+Shift+Tab left home: " << Ring();
    Strike(Key::Tab);
    EXPECT_TRUE(Ring().starts_with("UI/MainScreens/CharacterSelection/")) << "onto the heroes' page: " << Ring();
}

/// A match won by the keys goes on into the bonus round, whose opening and closing Enter skips as a tap would.
class KeysAloneBonusJourney : public KeysAloneJourney {
protected:
    KeysAloneBonusJourney() {
        Configure(R"({"Corvel.BonusGame.BonusGameV2Config": {"BonusGameDuration": [6], "RvCountPerBonusGame": [0]}})");
    }

    static BonusGameController& Bonus() { return *ServiceController::Get<BonusGameController>(); }
};

TEST_P(KeysAloneBonusJourney, EnterSkipsTheRoundsOpeningWhileItsHintInTheRingNamesTheKey) {
    Strike(Key::Enter);
    ASSERT_TRUE(_game->WaitUntil([] { return Match().GetLocalPlayer() && Local().IsStarted(); }));
    _game->Wait(1.f);
    Local().DebugFillLevelCompletely();
    ASSERT_TRUE(_game->WaitUntil([] { return Bonus().IsBonusGameOngoing(); }, 5.f));
    // Until the skip is offered, Enter skips nothing.
    Strike(Key::Enter);
    EXPECT_EQ(Bonus().SecondsLeft(), 0.f) << "the opening plays on";
    ExpectTheRingAround(Hint("BonusGame/Skip/Keys"));
    EXPECT_FALSE(Shows(Hint("BonusGame/Skip"))) << "a player of the keys is not told to tap";
    Look(Name() + "-bonus-skip");
    ASSERT_EQ(Bonus().SecondsLeft(), 0.f) << "the round's clock waits for the opening's end";
    // Looked at in the first frame of the round's play.
    _game->Press(Key::Enter);
    EXPECT_TRUE(_game->WaitUntil([] { return Bonus().SecondsLeft() > 0.f; }, 0.3f)) << "Enter skipped the opening";
    EXPECT_FALSE(KeysRing::Shows()) << "the ring stayed where the skip's words were, around nothing";
    _game->Wait(0.5f);
    EXPECT_FALSE(Shows(Hint("BonusGame/Skip/Keys"))) << "the skip is offered no longer";

    // In the round's play Enter and Space skip nothing and end nothing: the clock runs on.
    const float secondsLeft = Bonus().SecondsLeft();
    Strike(Key::Enter);
    Strike(Key::Space);
    _game->Wait(1.f);
    EXPECT_TRUE(Bonus().IsBonusGameOngoing());
    EXPECT_LT(Bonus().SecondsLeft(), secondsLeft);
    EXPECT_TRUE(CurrentPopup().empty()) << CurrentPopup();

    // The closing is skipped as the opening was, and the level end follows.
    ExpectTheRingAround(Hint("BonusGame/Skip/Keys"));
    Look(Name() + "-bonus-closing");
    Strike(Key::Enter);
    EXPECT_TRUE(_game->WaitUntil([] { return !Bonus().IsBonusGameOngoing(); }, 10.f));
}

TEST_P(KeysAloneJourney, ThePauseOpensWithTheRingOnResumeAndTheFirstTabMovesIt) {
    Strike(Key::Enter);
    ASSERT_TRUE(_game->WaitUntil([] { return Match().GetLocalPlayer() && Local().IsStarted(); }));
    _game->Wait(1.f);
    Strike(Key::Escape);
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup() == "MatchPausePopupView"; }, 3.f));
    _game->Wait(SettleSeconds);
    const auto resume = CanvasQuery::FindButton("MatchPause/Content/Panel/Resume");
    ASSERT_TRUE(resume);
    const std::optional<Rect> ring = KeysRing::Where();
    ASSERT_TRUE(ring && ring->Contains(resume->rect.Center())) << "the ring shows on Resume, which Enter presses";
    Look(Name() + "-pause");
    Strike(Key::Tab);
    EXPECT_NE(Ring().find("Panel/Leave"), std::string::npos) << "the first Tab moved it: " << Ring();
    _game->Press(Key::Shift, Key::Tab);
    _game->Wait(SettleSeconds);
    EXPECT_NE(Ring().find("Panel/Resume"), std::string::npos) << "and Shift+Tab back: " << Ring();
    Strike(Key::Escape);
    EXPECT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 3.f)) << CurrentPopup();
}

/// The special offer that a level end brings home, met by the keys.
class KeysAloneOfferJourney : public KeysAloneJourney {
protected:
    KeysAloneOfferJourney() {
        Configure(R"({"Corvel.DynamicSpecialOffer.Model.DynamicSpecialOfferConfig": {"FirstTimeAppearance": 1}})");
    }
};

TEST_P(KeysAloneOfferJourney, TheOfferThatComesByItselfTakesNoEnterMeantForTheLevelEndAndStartsOnItsWayOut) {
    ASSERT_EQ(CurrentPopup(), "") << "no offer before the first match";
    ASSERT_NO_FATAL_FAILURE(LeaveAMatchByTheKeys());
    const std::int64_t gems = Gems();
    const auto buy = [] { return CanvasQuery::FindButton("SpecialOffer/Content/Panel/Buy"); };
    const auto ringOnBuy = [&] {
        const std::optional<Rect> ring = KeysRing::Where();
        return ring && buy() && ring->Contains(buy()->rect.Center());
    };
    // Enter after Enter at a quick player's pace, as through a level end and its chests: the offer comes home by
    // itself in the middle of them, and takes none.
    _game->Press(Key::Enter);
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup() == "DynamicSpecialOfferPopupView"; }, 10.f));
    bool wasOnBuy = false;
    for (int press = 0; press < 5; ++press) {
        _game->Press(Key::Enter);
        _game->Wait(0.15f);
        wasOnBuy |= ringOnBuy();
        ASSERT_FALSE(Shows("Dialog/Canvas/Panel/Row/Buy")) << "Enter " << press << " asked the store";
    }
    EXPECT_FALSE(wasOnBuy) << "the ring never starts on the purchase";
    EXPECT_EQ(CurrentPopup(), "DynamicSpecialOfferPopupView");
    // Once it has been seen, the ring stands on its way out, and Tab goes on to the offer's Buy.
    _game->Wait(1.f);
    EXPECT_NE(Ring().find("SpecialOffer/Content/Panel/Close"), std::string::npos) << Ring();
    EXPECT_FALSE(ringOnBuy());
    Look(Name() + "-special-offer");
    ASSERT_TRUE(StrikeUntil(Key::Tab, "Panel/Buy", 6)) << Ring();
    // Enter asks the test store, whose own Buy the ring then shows; Escape leaves both, buying nothing.
    Strike(Key::Enter);
    ASSERT_TRUE(_game->WaitUntil([this] { return Shows("Dialog/Canvas/Panel/Row/Buy") && KeysRing::Shows(); }, 3.f));
    Look(Name() + "-special-offer-store");
    Strike(Key::Escape);
    _game->Wait(1.f);
    EXPECT_EQ(CurrentPopup(), "DynamicSpecialOfferPopupView");
    Strike(Key::Escape);
    EXPECT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 3.f)) << CurrentPopup();
    EXPECT_EQ(Gems(), gems);
}

TEST_P(KeysAloneOfferJourney, TheOfferThatComesByItselfTakesNoClickInItsFirstMoment) {
    ASSERT_NO_FATAL_FAILURE(LeaveAMatchByTheKeys());
    const std::int64_t gems = Gems();
    // Where its Buy shows, whether a click could reach it yet or not, in the window's pixels from the top left.
    const auto buy = [] {
        std::optional<Vector2> middle;
        for (const CanvasSighting& text : CanvasQuery::Texts()) {
            if (text.path.find("SpecialOffer/Content/Panel/Buy") != std::string::npos) {
                middle = Vector2{text.rect.Center().x, Screen::Size().y - text.rect.Center().y};
            }
        }
        return middle;
    };
    _game->Tap("Continue");
    ASSERT_TRUE(_game->WaitUntil([&] { return CurrentPopup() == "DynamicSpecialOfferPopupView" && buy(); }, 10.f))
        << CurrentPopup();
    _game->Wait(0.3f);
    // A click where its Buy has just come, meant for what stood there before.
    _game->Tap(*buy());
    _game->Wait(0.5f);
    EXPECT_FALSE(Shows("Dialog/Canvas/Panel/Row/Buy")) << "a click in its first moment asked the store";
    EXPECT_FALSE(KeysRing::Shows()) << "no ring for the mouse";
    _game->Wait(1.f);
    _game->Tap(*buy());
    EXPECT_TRUE(_game->WaitUntil([this] { return Shows("Dialog/Canvas/Panel/Row/Buy"); }, 3.f));
    EXPECT_EQ(Gems(), gems);
}

INSTANTIATE_TEST_SUITE_P(Languages, KeysAloneOfferJourney,
                         testing::Values(SupportedLanguage::English, SupportedLanguage::Arabic),
                         [](const testing::TestParamInfo<SupportedLanguage>& info) {
                             return std::string(Enum::Name(info.param));
                         });

INSTANTIATE_TEST_SUITE_P(Languages, KeysAloneBonusJourney,
                         testing::Values(SupportedLanguage::English, SupportedLanguage::Arabic),
                         [](const testing::TestParamInfo<SupportedLanguage>& info) {
                             return std::string(Enum::Name(info.param));
                         });

INSTANTIATE_TEST_SUITE_P(Languages, KeysAloneJourney,
                         testing::Values(SupportedLanguage::English, SupportedLanguage::Arabic),
                         [](const testing::TestParamInfo<SupportedLanguage>& info) {
                             return std::string(Enum::Name(info.param));
                         });

} // namespace
} // namespace Corvel
