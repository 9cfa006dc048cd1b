/*
 * Drives the hero info screen, the powers tutorial and the discovery popup through taps, drags and
 * keys, and compares what they show with the character, skin and currency services. The shared
 * fixture opens the home with three heroes; most tests then enter the info screen from the island
 * and wait until its carousel has a model in focus. As browsing and upgrading are animated, tests
 * wait for the carousel to stop or the screen to unlock before they read the result. A derived
 * fixture repeats one test at several window sizes and checks the colours behind the focused look.
 */
#include "characters/CharactersManager.h"
#include "characters/CharactersUtils.h"
#include "characters/carousel/CharacterInfosCarousel.h"
#include "characters/carousel/CharacterRotator.h"
#include "characters/discovery/CharacterDiscoveryScreenView.h"
#include "characters/model/CharacterPowerModel.h"
#include "characters/screens/CharacterInfosScreenView.h"
#include "characters/tutorial/CharacterPowersTutorialScreenView.h"
#include "characters/widgets/CharacterPowerGauge.h"
#include "chests/popup/PowersChestPopupView.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/Strings.h"
#include "engine/input/Key.h"
#include "engine/platform/Locale.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Log.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "journeys/ChapterEntry.h"
#include "journeys/HomeJourney.h"
#include "meta/chapters/ChaptersController.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "skins/view/SkinView.h"
#include "ui/effects/UIGradient.h"
#include "ui/framework/UIController.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace Corvel {

namespace {

// The static helpers look the current screen and services up at each call, so they can be used
// inside a wait while screens come and go.
class CharacterScreensJourney : public HomeJourney {
protected:
    /// Home, with three heroes won and the first of them worn.
    void OpenHomeWithHeroes() {
        OpenHome();
        const auto characters = ServiceController::Get<CharactersManager>();
        // Selecting wears the hero as well, so the last of the list, cubby_char, is the one worn
        // when the loop ends. Tests count on that when they open the info screen.
        for (const char* id : {"dotti_char", "kraby_char", "cubby_char"}) {
            characters->SelectCharacter(id);
        }
        // Twenty cards are fewer than the first upgrade asks for. The upgrade test needs this
        // shortage for its refused press.
        characters->AddCharacterCardCount("cubby_char", 20);
        _game->Wait(0.5f);
    }

    // Null unless the info screen is the current one, so waits test it before they reach for the
    // carousel.
    static Handle<CharacterInfosScreenView> InfoScreen() {
        return ServiceController::Get<UIController>()->TryGetCurrentScreen<CharacterInfosScreenView>();
    }

    static std::string Screen() {
        const auto screen = ServiceController::Get<UIController>()->CurrentScreen();
        return screen ? screen->TypeName() : "";
    }

    // Needs a hero to be worn, as the selection is used without a check.
    static std::string SelectedId() {
        return ServiceController::Get<CharactersManager>()->GetSelectedCharacter()->Id();
    }
};

TEST_F(CharacterScreensJourney, HomeOpensTheWornHeroThatCanBeBrowsedTurnedAndLeft) {
    OpenHomeWithHeroes();
    Tap("Island/Character/Character");
    // The screen can be current before its model is there, so both are waited for. Carousel checks
    // made earlier would find nothing in focus.
    ASSERT_TRUE(_game->WaitUntil([] { return InfoScreen() && InfoScreen()->Carousel()->FocusedSkinView(); }, 5.f));
    _game->Wait(1.f);
    EXPECT_EQ(InfoScreen()->FocusedCharacter()->Id(), "cubby_char");
    EXPECT_TRUE(Shows("Cubby"));
    EXPECT_TRUE(Shows("Equipped"));
    Look("hero");
    // The bubble over the next rank keeps clear of the power's icon, even over the first rank.
    for (const auto& gauge : InfoScreen()->Owner().GetAllInChildren<CharacterPowerGauge>()) {
        // Both rectangles are measured in the gauge's own space, since an overlap means nothing
        // between rectangles of different parents.
        Node& icon = *gauge->Owner().Find("Icon");
        const Handle<Node> bubble = gauge->Owner().Find("Infos/Gauge/Track/Bubble");
        ASSERT_TRUE(bubble);
        EXPECT_FALSE(RectTransform::Of(*bubble)
                         .ExtentIn(gauge->Owner())
                         .Overlaps(RectTransform::Of(icon).ExtentIn(gauge->Owner())));
    }
    // A power's stat reads in the player's own decimals: Cubby's paint disc is 5.2 m, and 5,2 m in German.
    const Handle<CharacterPowerModel> power = InfoScreen()->FocusedCharacter()->GetPowerModels().front();
    // Joins the stat of ranks 0 to 4 with semicolons and formats it anew at each call, so the same
    // lambda gives the text for whichever locale is set at that moment.
    const auto stats = [&power] {
        std::string texts;
        for (int rank = 0; rank < 5; ++rank) {
            texts += power->GetUpgradeStatValueFormatted(rank) + ";";
        }
        return texts;
    };
    const std::string english = stats();
    Locale::Override("de_DE");
    const std::string german = stats();
    // The override is global, so it is lifted before anything else is shown or compared.
    Locale::Override("");
    // Makes sure there is a decimal point to replace. With whole numbers alone, the German text
    // would equal the English one and the next line would pass without testing anything.
    EXPECT_NE(english.find('.'), std::string::npos) << english;
    EXPECT_EQ(german, Strings::Replace(english, ".", ","));

    // The heroes come in the grid's order, and the classic skins after them.
    const auto& entries = InfoScreen()->CycleEntries();
    ASSERT_GE(entries.size(), 3u);
    int heroes = 0;
    for (const CharacterInfoCycleEntry& entry : entries) {
        heroes += entry.IsHero() ? 1 : 0;
    }
    EXPECT_EQ(heroes, 3);

    // Later positions are worked out from this index, modulo the number of entries, because the
    // cycle wraps round at its end.
    const int before = InfoScreen()->FocusedCycleIndex();
    _game->Tap("Next");
    _game->Wait(0.1f);
    Look("turning");
    ASSERT_TRUE(_game->WaitUntil([] { return !InfoScreen()->Carousel()->Animating(); }, 5.f));
    EXPECT_EQ(InfoScreen()->FocusedCycleIndex(), (before + 1) % static_cast<int>(entries.size()));
    EXPECT_TRUE(Shows("Equip"));
    _game->Tap("Previous");
    ASSERT_TRUE(_game->WaitUntil([] { return !InfoScreen()->Carousel()->Animating(); }, 5.f));
    EXPECT_EQ(InfoScreen()->FocusedCycleIndex(), before);

    // A drag over the character turns it, and does not browse.
    const Handle<SkinView> model = InfoScreen()->Carousel()->FocusedSkinView();
    // A copy of the rotation, taken before the drag. The model keeps turning in place, so a
    // reference would compare the rotation with itself.
    const Quaternion facing = model->Owner().LocalRotation();
    _game->Drag({250.f, 430.f}, {330.f, 430.f}, 0.6f);
    Look("turned");
    EXPECT_NE(model->Owner().LocalRotation(), facing);
    // The model can also turn on its own, which would satisfy the line above. The flag being off
    // shows that the drag took the rotation over.
    EXPECT_FALSE(InfoScreen()->Owner().GetAllInChildren<CharacterRotator>().front()->_automaticRotation);
    EXPECT_EQ(InfoScreen()->FocusedCycleIndex(), before);

    // A swipe that starts beside the character browses, every time.
    const int count = static_cast<int>(entries.size());
    for (int swipe = 1; swipe <= 3; ++swipe) {
        // 430 units to the left in 0.1 s, against 80 units in 0.6 s for the turn above. Each swipe
        // moves one entry on, so the third ends at (before + 3) % count.
        _game->Drag({510.f, 430.f}, {80.f, 430.f}, 0.1f);
        _game->Wait(0.1f);
        ASSERT_TRUE(_game->WaitUntil([] { return !InfoScreen()->Carousel()->Animating(); }, 5.f));
        EXPECT_EQ(InfoScreen()->FocusedCycleIndex(), (before + swipe) % count) << "swipe " << swipe;
    }

    // Escape leaves by the back arrow, as a tap on it would.
    _game->Press(Key::Escape);
    ASSERT_TRUE(_game->WaitUntil([] { return Screen() == "HomeScreenView"; }, 5.f));
}

TEST_F(CharacterScreensJourney, AClassicSkinShowsWithoutTheHeroParts) {
    OpenHomeWithHeroes();
    // Unlocked before the screen is opened, so that the classic skins are in the cycle when it is
    // shown.
    ServiceController::Get<SkinController>()->DebugUnlockAllSkins();
    Tap("Island/Character/Character");
    ASSERT_TRUE(_game->WaitUntil([] { return InfoScreen() && InfoScreen()->Carousel()->FocusedSkinView(); }, 5.f));
    // Before the first hero comes round to the last entry, a classic skin.
    _game->Tap("Previous");
    ASSERT_TRUE(_game->WaitUntil([] { return !InfoScreen()->Carousel()->Animating(); }, 5.f));
    _game->Wait(0.5f);
    ASSERT_TRUE(InfoScreen()->FocusedLegacySkin());
    EXPECT_TRUE(Shows(InfoScreen()->FocusedLegacySkin()->Title()));
    // Level and upgrade belong to heroes. Their absence is checked after the carousel has stopped,
    // when the hero that was in focus before has gone.
    EXPECT_FALSE(Shows("Level"));
    EXPECT_FALSE(Shows("Upgrade"));
    Look("classic");
    Tap("EquipSkin");
    ASSERT_TRUE(_game->WaitUntil([] { return Screen() == "HomeScreenView"; }, 5.f));
    EXPECT_TRUE(ServiceController::Get<CharactersManager>()->IsLegacyCharacterSelected());
}

TEST_F(CharacterScreensJourney, AWornCubeThatIsNoLongerBrowsedOpensOnTheFirstEntry) {
    OpenHomeWithHeroes();
    const auto characters = ServiceController::Get<CharactersManager>();
    characters->SelectLegacyCharacter(
        ServiceController::Get<SkinController>()->GetSkinById(SkinController::CubeSkin()));
    // Taken just before the screen opens. A worn skin with no entry in the cycle has to fall back
    // to entry 0 quietly, so the count must be the same afterwards.
    const int errors = Log::ErrorCount();
    Tap("Island/Character/Character");
    ASSERT_TRUE(_game->WaitUntil([] { return InfoScreen() && InfoScreen()->Carousel()->FocusedSkinView(); }, 5.f));
    EXPECT_EQ(InfoScreen()->FocusedCycleIndex(), 0);
    EXPECT_TRUE(InfoScreen()->FocusedCharacter());
    // The entry in focus is not the one worn, so the button offers to equip it instead of reading
    // as equipped.
    EXPECT_TRUE(Shows("Equip"));
    EXPECT_EQ(Log::ErrorCount(), errors);
}

TEST_F(CharacterScreensJourney, EquippingAnotherHeroWearsItAndGoesHome) {
    OpenHomeWithHeroes();
    Tap("Island/Character/Character");
    ASSERT_TRUE(_game->WaitUntil([] { return InfoScreen() && InfoScreen()->Carousel()->FocusedSkinView(); }, 5.f));
    _game->Tap("Next");
    ASSERT_TRUE(_game->WaitUntil([] { return !InfoScreen()->Carousel()->Animating(); }, 5.f));
    // Read while the screen is still open, since equipping leaves it. The text stays empty if the
    // entry is not a hero, and the assertion then stops the test before the comparison.
    const std::string shown = InfoScreen()->FocusedCharacter() ? InfoScreen()->FocusedCharacter()->Id() : "";
    ASSERT_FALSE(shown.empty());
    Tap("Equip");
    ASSERT_TRUE(_game->WaitUntil([] { return Screen() == "HomeScreenView"; }, 5.f));
    EXPECT_EQ(SelectedId(), shown);
}

TEST_F(CharacterScreensJourney, AnUpgradeAsksForCardsThenPaysAndAnimates) {
    OpenHomeWithHeroes();
    Tap("Island/Character/Character");
    ASSERT_TRUE(_game->WaitUntil([] { return InfoScreen() && InfoScreen()->Carousel()->FocusedSkinView(); }, 5.f));
    const auto characters = ServiceController::Get<CharactersManager>();
    const Handle<CharacterModel> cubby = characters->GetCharacterById("cubby_char");
    // Kept as the starting point for both halves: the refused press must leave the level here, and
    // the paid one must raise it by exactly 1.
    const float level = cubby->InternalLevel();

    // Cards are missing: the press only says so.
    Tap("Upgrade");
    EXPECT_EQ(cubby->InternalLevel(), level);
    EXPECT_TRUE(Reaches("Collect more cards first!"));

    characters->AddCharacterCardCount("cubby_char", CharactersUtils::GetUpgradeCardsRequired("cubby_char"));
    // Cards and coins are priced before the upgrade, since the price changes with the level.
    // Setting the coins to exactly the price makes the balance of 0 below prove that the whole
    // amount was taken.
    CurrenciesController::SetCurrency(Currency::CO, CharactersUtils::GetUpgradeCoinsRequired("cubby_char"), true);
    // Past the toast, which would take the tap.
    _game->Wait(3.f);
    _game->Tap("Upgrade");
    _game->Wait(0.3f);
    Look("upgrading");
    // Only 0.3 s have passed, so the payment and the new level take effect with the press and not
    // at the end of the animation. The screen stays locked in the meantime.
    EXPECT_GT(cubby->InternalLevel(), level);
    EXPECT_TRUE(InfoScreen()->IsUiLocked());
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), 0);
    ASSERT_TRUE(_game->WaitUntil([] { return !InfoScreen()->IsUiLocked(); }, 5.f));
    // One step is one level of the ten, shown as such, with the next step priced.
    EXPECT_EQ(cubby->InternalLevel(), level + 1.f);
    EXPECT_EQ(cubby->VisibleLevel(), 2);
    EXPECT_FALSE(cubby->IsMaxLevel());
    EXPECT_TRUE(Shows("2"));
    EXPECT_FALSE(Shows("MAX"));
    EXPECT_GT(CharactersUtils::GetUpgradeCardsRequired("cubby_char"), 0);
    Look("upgraded");
}

TEST_F(CharacterScreensJourney, AnEvolutionUnlocksTheNextPowerWithItsLongAnimation) {
    // A remote configuration whose common heroes carry three powers, the second from level 4, the third from 7.
    const std::string characters =
        R"({"CharacterConfigs": [)"
        R"({"id": "cubby_char", "vids": ["cubby_view"], "pt": [12, 14, 22], "c": 1, "r": 0, "cr": 15, "ad": 10},)"
        R"({"id": "dotti_char", "vids": ["dotti_view"], "pt": [14, 12, 22], "c": 1, "r": 0, "cr": 15, "ad": 10},)"
        R"({"id": "kraby_char", "vids": ["kraby_view"], "pt": [22, 12, 14], "c": 2, "r": 0, "cr": 15, "ad": 10}],)"
        R"("RarityConfigs": [{"r": 0, "ml": 10, "el": [4, 7], "crb": 41, "cri": 1, "corb": "co_16", "cori": "co_19",)"
        R"("cocm": 1.2, "gerb": "ge_06", "geri": ""}]})";
    // The character configuration is itself a string inside the outer JSON, so it is dumped once
    // more to gain its quotes and escapes. The doubled braces are how fmt writes a literal brace.
    Configure(
        fmt::format(R"({{"Corvel.CharacterPowers.Config.CharacterPowersConfig": {{"CharactersConfigJson": {}}}}})",
                    nlohmann::json(characters).dump()));
    OpenHomeWithHeroes();
    const auto manager = ServiceController::Get<CharactersManager>();
    const Handle<CharacterModel> cubby = manager->GetCharacterById("cubby_char");
    // Shows that the configuration was taken up; the power checks at the end index into these
    // three.
    ASSERT_EQ(cubby->GetPowerModels().size(), 3u);
    manager->AddCharacterCardCount("cubby_char", 5000);
    // Stops one step before an evolution, or at the highest level if none is found. The assertion
    // inside ends the test if an upgrade is refused, as the level would otherwise stay the same
    // and the loop would not end.
    while (!CharactersUtils::NextLevelIsEvolutionLevel(*cubby) && !cubby->IsMaxLevel()) {
        ASSERT_TRUE(manager->UpgradeCharacter("cubby_char", /*spendCurrency=*/false));
    }
    ASSERT_LT(cubby->InternalLevel(), 4.f);

    Tap("Island/Character/Character");
    ASSERT_TRUE(_game->WaitUntil([] { return InfoScreen() && InfoScreen()->Carousel()->FocusedSkinView(); }, 5.f));
    _game->Wait(1.f);
    EXPECT_TRUE(Shows("Evolve"));
    Look("before-evolving");
    // The evolution is paid for in gems, unlike the coin upgrade. The steps before it were made
    // without spending, so the price of this one is set as the balance.
    CurrenciesController::SetCurrency(Currency::GE, CharactersUtils::GetUpgradeGemsRequired("cubby_char"), true);
    Tap("Upgrade");
    EXPECT_TRUE(InfoScreen()->IsUiLocked());
    // The level is already 4 when the animation begins, so the model can be read at once even
    // though the screen remains locked.
    EXPECT_EQ(cubby->InternalLevel(), 4.f);
    EXPECT_TRUE(CharactersUtils::IsAtEvolutionLevel(*cubby));
    _game->Wait(1.f);
    Look("evolving");
    _game->Wait(1.8f);
    Look("evolved-title");
    // The level-number sequence of an evolution runs 4.45 s; the screen is locked until its end.
    _game->Wait(1.f);
    // About 1 + 1.8 + 1 = 3.8 s have passed since the press, short of the 4.45 s of the sequence.
    // The lock must therefore still hold here and end soon after.
    EXPECT_TRUE(InfoScreen()->IsUiLocked());
    ASSERT_TRUE(_game->WaitUntil([] { return !InfoScreen()->IsUiLocked(); }, 5.f));
    // The second power starts at rank 0 on the level that unlocks it, and the first has reached
    // its last rank by then.
    EXPECT_EQ(cubby->GetPowerModels()[1]->Rank(), 0);
    EXPECT_TRUE(cubby->GetPowerModels()[0]->Maxed());
    EXPECT_TRUE(Shows("Upgrade"));
    Look("evolved");
}

TEST_F(CharacterScreensJourney, ThePowersTutorialComesOnceBeforeTheFirstMatchOfAHero) {
    OpenHomeWithHeroes();
    // A hero is worn and the tutorial has not been seen, so the press on Play below leads to it
    // before the match.
    ASSERT_TRUE(CharacterPowersTutorialScreenView::ShouldAppear());
    _game->Tap("Play");
    ASSERT_TRUE(_game->WaitUntil([] { return Screen() == "CharacterPowersTutorialScreenView"; }, 5.f));
    _game->Wait(4.f);
    // The shipped gauge fills as the match is played, not by painting alone.
    EXPECT_TRUE(Shows("Play to fill your power gauge"));
    EXPECT_TRUE(Shows("Double-click or press E to unleash your power"));
    Look("tutorial");
    // "Let's go!" takes Enter, as every screen's main action does, and Escape too, as the tutorial's one way on.
    _game->Press(Key::Escape);
    _game->Wait(0.5f);
    // The flag is saved when the tutorial is left, before the match has started, so the tutorial
    // does not come back even if the match is never played.
    EXPECT_EQ(VandorStorage::GetInt(CharacterPowersTutorialScreenView::AlreadySeenFlag), 1);
    // There is no local player until the match has been set up, so its presence is tested before
    // it is asked whether it has started.
    ASSERT_TRUE(_game->WaitUntil([] { return Match().GetLocalPlayer() && Local().IsStarted(); }, 10.f));
    EXPECT_FALSE(CharacterPowersTutorialScreenView::ShouldAppear());
}

TEST_F(CharacterScreensJourney, ANewCharacterIsRevealedAndTheAnswerComesOnce) {
    OpenHomeWithHeroes();
    const auto characters = ServiceController::Get<CharactersManager>();
    int answers = 0;
    bool equipped = false;
    auto model = std::make_shared<PowersChestOpenModel>();
    model->HasNewCharacter = true;
    model->Characters.push_back({.Character = characters->GetCharacterById("paws_char"), .NewCards = 1, .IsNew = true});
    PowersChestPopupData data;
    data.OpenModel = model;
    // The callback holds its own share of the model, so AutoEquip can still be read when the popup
    // answers. The counter and the flag are captured by reference and must outlive the popup.
    data.CompletedCallback = [&, model] {
        ++answers;
        equipped = model->AutoEquip;
    };
    data.Mode = PowersChestPopupMode::Discovered;
    // The popup takes the data by move, so it is not used after this line. The returned task is
    // let go, and the wait below watches for the popup instead.
    ServiceController::Get<UIController>()->OpenPopup<PowersChestPopupView>({}, std::move(data)).Forget();
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup() == "PowersChestPopupView"; }, 5.f));
    _game->Wait(0.8f);
    Look("discovery-opening");
    const auto popup = ServiceController::Get<UIController>()->TryGetOpenPopup<PowersChestPopupView>();
    ASSERT_TRUE(_game->WaitUntil([&] { return !popup->Discovery()->IsAnimating(); }, 5.f));
    _game->Wait(0.5f);
    EXPECT_TRUE(Shows("Paws"));
    EXPECT_TRUE(Shows("Legendary"));
    Look("discovery");

    // Opened with the chest's own delays, a tap to skip brings the reveal forward and plays it twice as fast.
    popup->Discovery()->Open(
        characters->GetCharacterById("sandy_char"),
        [&](bool equip) {
            ++answers;
            equipped = equip;
        },
        /*skipDelays=*/false);
    popup->Discovery()->FastForwardOpening(3.f);
    // Skipping shortens the reveal but does not end it on the spot, so it must still be running
    // here.
    EXPECT_TRUE(popup->Discovery()->IsAnimating());
    // A fixed wait, with the length up to the end phase halved for the double speed and 0.5 s
    // added in all. At normal speed the reveal would still be running and the next line would
    // fail.
    _game->Wait(0.2f + CharacterDiscoveryScreenView::EndPhaseStart(1) / 2.f + 0.3f);
    EXPECT_FALSE(popup->Discovery()->IsAnimating());
    EXPECT_TRUE(Shows("Sandy"));

    // Enter equips, as a tap on the one button would.
    _game->Press(Key::Enter);
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 5.f));
    // The callback given with the popup and the one given to the second reveal add to the same
    // counter, so 1 means that just one of them was called.
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(equipped);
}

/// The chapter's family skins come first in the cycle, so the info screen meets all three looks.
class CharacterGroundJourney : public CharacterScreensJourney, public testing::WithParamInterface<Vector2Int> {
protected:
    // The window size is set from the parameter in the constructor, so it is known before the test
    // starts the game.
    CharacterGroundJourney() {
        ConfigureVariant("chapters");
        _screenSize = GetParam();
    }

    struct Shown {
        Color Near;
        Color Far;
        Color Horizon;
    };

    // Reads the colours as they are drawn: both ends of the ground's gradient and the tint of the
    // image named Curve. Without such an image the horizon keeps its default colour and the
    // comparison fails.
    static Shown Ground() {
        const auto& screen = InfoScreen();
        const Handle<UIGradient> ground = screen->Carousel()->_ground->Owner().Get<UIGradient>();
        Color horizon{};
        for (const Handle<Image>& image : screen->Owner().GetAllInChildren<Image>()) {
            if (image->Owner().Name() == "Curve") {
                horizon = image->GetColor();
            }
        }
        return {ground->Color1(), ground->Color2(), horizon};
    }

    // The ground's colour and its transparency come from two gradients, so the alpha at either
    // end, 0 for near and 1 for far, is put in before comparing. The horizon is compared as given.
    // The margin of 0.001 allows for rounding.
    static void ExpectShows(const Gradient& ground, const Color& horizon, std::string_view where) {
        const Shown shown = Ground();
        const Color near = ground.Evaluate(0.f).WithAlpha(ChaptersController::AlphaGrad().Evaluate(0.f).a);
        const Color far = ground.Evaluate(1.f).WithAlpha(ChaptersController::AlphaGrad().Evaluate(1.f).a);
        for (const auto& [got, want] : {std::pair{shown.Near, near}, {shown.Far, far}, {shown.Horizon, horizon}}) {
            EXPECT_NEAR(got.r, want.r, 1e-3f) << where;
            EXPECT_NEAR(got.g, want.g, 1e-3f) << where;
            EXPECT_NEAR(got.b, want.b, 1e-3f) << where;
            EXPECT_NEAR(got.a, want.a, 1e-3f) << where;
        }
    }

    // The extra half second lets the colours settle after the carousel has stopped. A failed wait
    // leaves only this method, not the test that called it.
    void Browse(std::string_view button) {
        _game->Tap(button);
        ASSERT_TRUE(_game->WaitUntil([] { return !InfoScreen()->Carousel()->Animating(); }, 5.f));
        _game->Wait(0.5f);
    }
};

TEST_P(CharacterGroundJourney, TheGroundAndHorizonTakeTheChapterModesColoursOnlyForAChapterSkin) {
    OpenHomeWithHeroes();
    ServiceController::Get<SkinController>()->DebugUnlockAllSkins();
    // Classic and chapter skins are unlocked separately, and both are needed: the first entry has
    // to be a chapter skin and the last a classic one.
    ServiceController::Get<SkinController>()->DebugUnlockAllChapterSkins();
    ASSERT_TRUE(ChaptersController::Unlocked());
    ASSERT_TRUE(EnterSeasonThroughItsIntro(*_game));
    // In the season the heroes tab opens it.
    ServiceController::Get<UIController>()
        ->OpenScreen<CharacterInfosScreenView>(
            {}, {.Character = ServiceController::Get<CharactersManager>()->TryGetSelectedCharacter()})
        .Forget();
    ASSERT_TRUE(_game->WaitUntil([] { return InfoScreen() && InfoScreen()->Carousel()->FocusedSkinView(); }, 5.f));
    _game->Wait(0.5f);
    // The screen may open on a skin, so it is browsed forward to a hero. One round of the cycle is
    // the limit, so a cycle without heroes ends at the assertion below instead of running on.
    for (std::size_t step = 0; !InfoScreen()->FocusedCharacter() && step < InfoScreen()->CycleEntries().size();
         ++step) {
        Browse("Next");
    }
    ASSERT_TRUE(InfoScreen()->FocusedCharacter());
    ExpectShows(ChaptersController::DefaultGround(), ChaptersController::DefaultHorizon(), "a hero");
    Look("hero");
    // However wide the window, the hero's class and level stand beside it, and the back arrow above the class.
    EXPECT_EQ(ExpectInPhoneWidth("ClassBadge/", "texts"), 1);
    // The number of matches is compared as well, so a path that matches nothing cannot pass.
    EXPECT_EQ(ExpectInPhoneWidth("Level/Level", "texts"), 2);
    EXPECT_EQ(ExpectInPhoneWidth("Flanks/Back"), 1);

    // Goes back from the hero to entry 0, where the chapter skins begin. It stops there because
    // one more step would wrap round to the end.
    while (InfoScreen()->FocusedCycleIndex() > 0) {
        Browse("Previous");
    }
    ASSERT_TRUE(InfoScreen()->FocusedLegacySkin());
    ASSERT_TRUE(InfoScreen()->FocusedLegacySkin()->IsChapter1Skin());
    ExpectShows(ChaptersController::ChapterGround(), ChaptersController::ChapterHorizon(), "a chapter skin");
    // The chapter's illustration keeps its shape, and with the sky and sea beside it spans the page.
    const auto images = InfoScreen()->Owner().GetAllInChildren<Image>();
    const auto illustration = std::ranges::find_if(
        images, [](const Handle<Image>& image) { return image->Owner().Name() == "Illustration"; });
    ASSERT_NE(illustration, images.end());
    const RectTransform& box = RectTransform::Of((*illustration)->Owner());
    ASSERT_TRUE((*illustration)->GetSprite());
    const Rect art = (*illustration)->GetSprite()->GetRect();
    // Compares width over height of the picture with that of its box. Equal ratios mean it is
    // scaled but not stretched, within 0.05.
    EXPECT_NEAR(art.width / art.height, box.GetRect().width / box.GetRect().height, 0.05f);
    // Gives the leftmost and rightmost x of a node in world space, so nodes with different parents
    // can be compared.
    const auto across = [](Node& node) {
        const auto [least, most] = std::ranges::minmax(RectTransform::Of(node).WorldCorners(), {}, &Vector3::x);
        return std::pair{least.x, most.x};
    };
    const Handle<Node> left = (*illustration)->Owner().Find("Left");
    const Handle<Node> right = (*illustration)->Owner().Find("Right");
    ASSERT_TRUE(left && right);
    // The page is the illustration's parent. The left piece must begin at or before its left edge
    // and the right piece must end at or beyond its right edge, which leaves no gap in a wide
    // window.
    const auto page = across(box.ParentRect()->Owner());
    EXPECT_LE(across(*left).first, page.first);
    EXPECT_GE(across(*right).second, page.second);
    Look("chapter");

    // Round the cycle's start to its last entry, a classic skin: back to the ordinary colours.
    Browse("Previous");
    ASSERT_TRUE(InfoScreen()->FocusedLegacySkin());
    ASSERT_FALSE(InfoScreen()->FocusedLegacySkin()->IsChapter1Skin());
    ExpectShows(ChaptersController::DefaultGround(), ChaptersController::DefaultHorizon(), "a classic skin");
    Look("classic");
}

// A 9:16 phone, a taller 9:20 one and a landscape window, so that both a narrow page and one much
// wider than a phone are covered.
INSTANTIATE_TEST_SUITE_P(Sizes, CharacterGroundJourney,
                         testing::Values(Vector2Int{540, 960}, Vector2Int{1080, 2400}, Vector2Int{1920, 1080}),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             // Names the runs by size, such as 540x960, since test names may hold
                             // only letters, digits and underscores.
                             return fmt::format("{}x{}", info.param.x, info.param.y);
                         });

} // namespace

} // namespace Corvel
