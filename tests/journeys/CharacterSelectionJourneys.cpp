#include "characters/CharactersManager.h"
#include "characters/CharactersUtils.h"
#include "characters/model/CharactersDataModel.h"
#include "characters/screens/CharacterInfosScreenView.h"
#include "characters/selection/CharacterSelectionCardView.h"
#include "characters/selection/CharacterSelectionRowView.h"
#include "characters/selection/CharacterSelectionScreenView.h"
#include "characters/selection/CharacterSelectionSliderView.h"
#include "characters/selection/CharacterSelectionSortingView.h"
#include "characters/selection/CharacterSelectionStateModel.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/signals/GameMode.h"
#include "economy/CurrenciesController.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/Preferences.h"
#include "engine/input/Key.h"
#include "engine/text/Label.h"
#include "engine/text/TextStyle.h"
#include "journeys/HomeJourney.h"
#include "meta/missions/RareSkinsUnlockManager.h"
#include "skins/SkinController.h"
#include "ui/framework/UIController.h"
#include "ui/navbar/NavBarUnlocksController.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace Corvel {

namespace {

class CharacterSelectionJourney : public HomeJourney, public testing::WithParamInterface<Vector2Int> {
protected:
    CharacterSelectionJourney() { _screenSize = GetParam(); }

    /// The heroes tab opens once the player has met the powers; the bar looks again when a game ends.
    void OpenHomeWithPowers() {
        OpenHome();
        CharactersDataModel::MarkPowersDiscovered();
        ServiceController::Get<NavBarUnlocksController>()->UpdateNavBar(/*animated=*/false);
    }

    /// The grid, with three heroes won and the first of them worn, and one hero with the cards for its next level.
    void OpenGrid() {
        OpenHomeWithPowers();
        const auto characters = ServiceController::Get<CharactersManager>();
        for (const char* id : {"kraby_char", "cubby_char", "dotti_char"}) {
            characters->SelectCharacter(id);
        }
        characters->AddCharacterCardCount("cubby_char", CharactersUtils::GetUpgradeCardsRequired("cubby_char"));
        _game->Wait(0.5f);
        Tap("Characters");
        ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Grid()); }, 5.f));
        _game->Wait(1.5f);
    }

    static Handle<CharacterSelectionScreenView> Grid() {
        return ServiceController::Get<UIController>()->TryGetCurrentScreen<CharacterSelectionScreenView>();
    }

    /// The left and right edges of a piece of the grid's screen, in canvas units.
    static std::pair<float, float> Span(const Node& node) {
        const auto corners = node.Get<RectTransform>()->WorldCorners();
        return {corners[0].x, corners[2].x};
    }

    static std::string Screen() {
        const auto screen = ServiceController::Get<UIController>()->CurrentScreen();
        return screen ? screen->TypeName() : "";
    }

    static int Headers() {
        return static_cast<int>(std::ranges::count_if(Grid()->Cells(), &CharacterSelectionCellModel::IsHeader));
    }

    /// The first card on screen that shows an entry and matches.
    template <class Matches>
    static Handle<CharacterSelectionCardView> FindCard(Matches matches) {
        const Handle<RecyclingList>& list = Grid()->Scroller();
        for (int index = 0; index < list->VisibleCount(); ++index) {
            if (auto* row = dynamic_cast<CharacterSelectionRowView*>(list->CellAt(list->FirstVisibleIndex() + index))) {
                for (const Handle<CharacterSelectionCardView>& card : row->Cards()) {
                    if (card->Character && matches(*card)) {
                        return card;
                    }
                }
            }
        }
        return nullptr;
    }

    static Handle<CharacterSelectionCardView> FirstLockedCard() {
        return FindCard(
            [](const auto& card) { return card.LockedMode() != CharacterSelectionCardView::LockedCardMode::None; });
    }

    static Handle<CharacterSelectionCardView> FirstOwnedCard() {
        return FindCard(
            [](const auto& card) { return card.LockedMode() == CharacterSelectionCardView::LockedCardMode::None; });
    }

    static Handle<CharacterSelectionCardView> CardOf(std::string_view id) {
        return FindCard([id](const auto& card) { return card.Character->Id() == id; });
    }
};

TEST_P(CharacterSelectionJourney, TheHeroesTabListsSectionsOpensAHeroAndComesBack) {
    OpenGrid();
    // Four rarities and the classic skins.
    EXPECT_EQ(Headers(), 5);
    EXPECT_TRUE(Shows("Common"));
    const Handle<CharacterSelectionCardView> worn = CardOf("dotti_char");
    ASSERT_TRUE(worn);
    EXPECT_EQ(worn->LockedMode(), CharacterSelectionCardView::LockedCardMode::None);
    EXPECT_TRUE(worn->ShowsClassBadge());
    // However wide the window, the scroll bar is a thin strip at the grid's right end.
    const auto [listLeft, listRight] = Span(Grid()->Scroller()->Owner());
    const auto [barLeft, barRight] =
        Span(Grid()->Owner().GetInChildren<CharacterSelectionSliderView>(Search::IncludeInactive)->Owner());
    const float tenth = (listRight - listLeft) / 10.f;
    EXPECT_LT(barRight - barLeft, tenth);
    EXPECT_GT(barLeft, listRight - tenth);
    EXPECT_LT(barRight, listRight + tenth);
    EXPECT_TRUE(Shows("Found in chests")) << "a locked hero says where it is found";
    EXPECT_EQ(ExpectInPhoneWidth("/Sort"), 1) << "the sorting button stands at the grid's corner";
    Look("grid");

    // A locked hero tells how to get it until the grid is touched again.
    const Handle<CharacterSelectionCardView> locked = FirstLockedCard();
    ASSERT_TRUE(locked);
    locked->OnLockClicked();
    _game->Wait(0.5f);
    EXPECT_TRUE(Shows("Find this hero's cards in chests to unlock it!"));
    Look("lock-info");
    Grid()->StateModel()->FireDragged();
    _game->Wait(0.5f);
    EXPECT_FALSE(locked->IsInfoBubbleShowing());

    worn->OnSelectClicked();
    ASSERT_TRUE(_game->WaitUntil([] { return Screen() == "CharacterInfosScreenView"; }, 5.f));
    _game->Wait(1.f);
    Tap("Back");
    ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Grid()); }, 5.f));
    _game->Wait(1.f);
    EXPECT_TRUE(CardOf("dotti_char"));
}

TEST_P(CharacterSelectionJourney, ALegendaryHerosLevelWearsTheLookItsCardRegisters) {
    OpenHomeWithPowers();
    ServiceController::Get<CharactersManager>()->SelectCharacter("squiddo_char");
    _game->Wait(0.5f);
    Tap("Characters");
    ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Grid()); }, 5.f));
    _game->Wait(1.f);
    Handle<CharacterSelectionCardView> legendary;
    float position = 0.f;
    for (; position <= 1.f && !legendary; position += 0.1f) {
        Grid()->Scroller()->Reload(position);
        _game->Wait(0.2f);
        legendary = CardOf("squiddo_char");
    }
    ASSERT_TRUE(legendary);
    // The loop stopped a step past the row's first sight, which shows it whole.
    Grid()->Scroller()->Reload(std::min(position, 1.f));
    _game->Wait(0.2f);
    legendary = CardOf("squiddo_char");
    ASSERT_TRUE(legendary);
    const TextMaterial* look = TextMaterial::Find(CharacterSelectionCardView::LegendaryMaterial);
    ASSERT_TRUE(look) << "the card's label registers the look for its text";
    EXPECT_GT(look->outlineWidth, 0.f);
    EXPECT_TRUE(legendary->LevelText().starts_with("<material=Legendary>")) << legendary->LevelText();
    Look("legendary");
}

TEST_P(CharacterSelectionJourney, TheSortingPanelReordersAndIsRemembered) {
    OpenGrid();
    Tap("Sort");
    _game->Wait(0.5f);
    EXPECT_TRUE(Grid()->SortingView()->IsShown());
    // However wide the window, the panel's choices keep to a phone's width in the middle.
    EXPECT_EQ(ExpectInPhoneWidth("/Panel/Column/Choice"), 4);
    Look("sorting");
    // Escape puts the panel away as a tap beside it does, and keeps the order.
    _game->Press(Key::Escape);
    _game->Wait(0.8f);
    EXPECT_FALSE(Grid()->SortingView()->IsShown());
    EXPECT_EQ(Screen(), "CharacterSelectionScreenView");
    Tap("Sort");
    _game->Wait(0.5f);
    ASSERT_TRUE(Grid()->SortingView()->IsShown());
    Tap("Sortlevel");
    _game->Wait(0.8f);
    EXPECT_FALSE(Grid()->SortingView()->IsShown());
    EXPECT_EQ(CharacterSelectionScreenView::SortingType(), CharacterSelectionSortingTypes::Level);
    EXPECT_EQ(Preferences::GetInt(CharacterSelectionScreenView::SortingTypeKey), 3);
    // One section of all heroes, then the classic skins.
    EXPECT_EQ(Headers(), 2);
    EXPECT_TRUE(Shows("All heroes"));
    Look("by-level");
}

TEST_P(CharacterSelectionJourney, AnUpgradeFromTheCardPaysAndPlays) {
    OpenGrid();
    const auto characters = ServiceController::Get<CharactersManager>();
    const Handle<CharacterModel> cubby = characters->GetCharacterById("cubby_char");
    const float level = cubby->InternalLevel();
    const Handle<CharacterSelectionCardView> card = CardOf("cubby_char");
    ASSERT_TRUE(card);
    ASSERT_EQ(card->CurrencyRequired().Currency, Currency::CO);
    CurrenciesController::SetCurrency(Currency::CO, card->CurrencyRequired().Quantity, true);
    card->OnUpgradeClicked();
    _game->Wait(0.2f);
    EXPECT_TRUE(card->IsPlayingUpgrade());
    Look("upgrading");
    _game->Wait(1.5f);
    EXPECT_GT(cubby->InternalLevel(), level);
    EXPECT_FALSE(card->IsPlayingUpgrade());
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), 0);
}

TEST_P(CharacterSelectionJourney, AClassicSkinShowsNoClass) {
    OpenHome();
    // The skin that the first chest gives.
    ASSERT_TRUE(ServiceController::Get<SkinController>()->UnlockSkinById(
        "DONUT", "journey", {.IgnoreNotification = true, .SetAsCurrent = true}));
    // A skin of one's own opens the heroes tab, from the next look the bar takes.
    ServiceController::Get<NavBarUnlocksController>()->UpdateNavBar(/*animated=*/false);
    Tap("Characters");
    ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Grid()); }, 5.f));
    _game->Wait(1.5f);
    const Handle<CharacterSelectionCardView> worn = FirstOwnedCard();
    ASSERT_TRUE(worn);
    EXPECT_TRUE(worn->Character->IsLegacy());
    EXPECT_FALSE(worn->ShowsClassBadge());
}

TEST_P(CharacterSelectionJourney, TheHeroesTabStaysLockedUntilThePlayerHasMetThePowers) {
    // Served without a skin of its own for a new player, the game gives the cube alone, which opens nothing.
    Configure(R"({"Corvel.RareSkinsUnlock.RareSkinsUnlockConfig": {"DefaultSkinOverride": ""}})");
    OpenHome();
    Tap("Characters");
    _game->Wait(0.5f);
    EXPECT_TRUE(Shows("Win a new skin or hero to unlock")) << "the lock says what opens it";
    EXPECT_EQ(Screen(), "HomeScreenView");

    CharactersDataModel::MarkPowersDiscovered();
    EventBus::FirePostGameFinishedAllModes(GameMode::Default);
    Tap("Characters");
    EXPECT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Grid()); }, 5.f)) << "the end of a game opens it";
}

TEST_P(CharacterSelectionJourney, ANewPlayersLockedCardTellsHowToGetItAndOpensNothing) {
    OpenHomeWithPowers();
    Tap("Characters");
    ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Grid()); }, 5.f));
    _game->Wait(1.5f);
    const Handle<CharacterSelectionCardView> locked = FirstLockedCard();
    ASSERT_TRUE(locked);
    locked->OnSelectClicked();
    _game->Wait(1.f);
    // A skin won by a mission tells its mission on its face; any other lock tells it in a bubble.
    const auto rareSkins = ServiceController::Get<RareSkinsUnlockManager>();
    if (const auto mission = rareSkins->GetMissionForSkin(locked->Character->ViewConfig().Skin->Id())) {
        EXPECT_EQ(locked->LockedMode(), CharacterSelectionCardView::LockedCardMode::Mission);
        EXPECT_FALSE(locked->IsInfoBubbleShowing());
        EXPECT_TRUE(Shows(mission->Description()));
    } else {
        EXPECT_TRUE(locked->IsInfoBubbleShowing());
    }
    EXPECT_EQ(Screen(), "CharacterSelectionScreenView");
}

// A skin won by a mission tells it in two even lines of readable text, between the lock plate and the bar.
TEST_P(CharacterSelectionJourney, ALockedCardsMissionReadsInEvenLinesBelowItsLock) {
    OpenHomeWithPowers();
    Tap("Characters");
    ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Grid()); }, 5.f));
    _game->Wait(1.5f);
    Look(fmt::format("missions-{}", GetParam().x));
    int missions = 0;
    FindCard([&missions](const CharacterSelectionCardView& card) {
        if (card.LockedMode() != CharacterSelectionCardView::LockedCardMode::Mission) {
            return false;
        }
        ++missions;
        const Node& locked = *card.Owner().Find("Face/Locked");
        const Label& mission = *locked.Find("Mission")->Get<Label>();
        const std::string& text = mission.Text();
        const TextLayout& layout = mission.Layout();
        EXPECT_GE(layout.FontSize(), 36.f) << text;
        EXPECT_FALSE(layout.Overflows()) << text;
        EXPECT_LE(layout.LineCount(), 2) << text;
        // The last line holds more than one word left over. Glyphs come line by line, and y grows upwards.
        if (layout.LineCount() == 2) {
            const auto glyphs = layout.Glyphs();
            const float lastLine =
                std::ranges::min(glyphs, {}, [](const PlacedGlyph& g) { return g.origin.y; }).origin.y;
            const auto last =
                std::ranges::find_if(glyphs, [&](const PlacedGlyph& g) { return g.origin.y == lastLine; });
            EXPECT_NE(text.find(' ', last->byteOffset), std::string::npos) << text;
        }
        // The words stand on their bar and keep below the lock, in room that a longer mission's third line may take.
        const auto lock = locked.Find("LockAnchor/Lock")->Get<RectTransform>()->WorldCorners();
        if (const std::optional<Rect> ink = CanvasQuery::InkOf(mission.Owner())) {
            EXPECT_GE(Canvas::Above(locked)->WorldToScreen(lock[0]).y, ink->Max().y) << text;
        }
        return false;
    });
    EXPECT_GT(missions, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CharacterSelectionJourney,
                         testing::Values(Vector2Int{540, 960}, Vector2Int{1080, 2400}, Vector2Int{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace

} // namespace Corvel
