/*
 * Covers the character selection screen from its stored sorting choice and the sorter made from it
 * to the cards and rows it shows. Cards are built on a test canvas around one shared state model,
 * through which they hear of drags and of each other's bubbles. The sorting and text checks use
 * static functions and need no canvas.
 */
#include "characters/selection/CharacterSelectionCardView.h"
#include "characters/selection/CharacterSelectionRowView.h"
#include "characters/selection/CharacterSelectionScreenView.h"
#include "characters/selection/CharacterSelectionStateModel.h"
#include "engine/data/Preferences.h"
#include "skins/SkinsTest.h"
#include "support/CanvasFixture.h"

#include <stdexcept>
#include <typeinfo>

namespace Corvel {

namespace {

TEST(CharacterSelectionSorting, EachChoosableOrderHasItsSorterAndTheRestFail) {
    using Sorting = CharacterSelectionSortingTypes;
    const std::vector<std::pair<Sorting, const std::type_info*>> cases{
        {Sorting::Rarity, &typeid(CharacterSelectionRaritySorter)},
        {Sorting::Class, &typeid(CharacterSelectionClassSorter)},
        {Sorting::Upgradeability, &typeid(CharacterSelectionUpgradeabilitySorter)},
        {Sorting::Level, &typeid(CharacterSelectionLevelSorter)},
    };
    for (const auto& [sorting, type] : cases) {
        const auto sorter = CharacterSelectionScreenView::SorterFromSortingAlg(sorting);
        // Bound to a reference to the base first, so that typeid looks at the object itself and
        // answers with its derived type.
        const AbstractCharacterSelectionSorter& made = *sorter;
        EXPECT_EQ(typeid(made), *type) << static_cast<int>(sorting);
    }
    // Legacy is a real sorting type that this function does not offer, and 9 is none of the listed
    // ones. Both throw instead of falling back to a default order.
    EXPECT_THROW(CharacterSelectionScreenView::SorterFromSortingAlg(Sorting::Legacy), std::out_of_range);
    EXPECT_THROW(CharacterSelectionScreenView::SorterFromSortingAlg(static_cast<Sorting>(9)), std::out_of_range);
}

TEST(CharacterSelectionSorting, TheChoiceStartsAtRarityAndKeepsTheLastOne) {
    // The key outlives a test, so it is removed before, to see the default, and again at the end,
    // so that the choice does not leak into others.
    Preferences::DeleteKey(CharacterSelectionScreenView::SortingTypeKey);
    EXPECT_EQ(CharacterSelectionScreenView::SortingType(), CharacterSelectionSortingTypes::Rarity);
    CharacterSelectionScreenView::SetSortingType(CharacterSelectionSortingTypes::Class);
    CharacterSelectionScreenView::SetSortingType(CharacterSelectionSortingTypes::Level);
    EXPECT_EQ(CharacterSelectionScreenView::SortingType(), CharacterSelectionSortingTypes::Level);
    // The preferences hold the bare number of the enumerator. Renumbering the types would
    // therefore change what an already stored choice means.
    EXPECT_EQ(Preferences::GetInt(CharacterSelectionScreenView::SortingTypeKey), 3);
    Preferences::DeleteKey(CharacterSelectionScreenView::SortingTypeKey);
}

TEST(CharacterSelectionCard, ALegendaryLabelTakesOneColourALetterOrRunsOfThem) {
    EXPECT_EQ(CharacterSelectionCardView::Colorize(""), "");
    EXPECT_EQ(CharacterSelectionCardView::Colorize("Level"),
              "<color=#FFFC52>L</color><color=#FFFFFF>e</color><color=#A5FCFF>v</color><color=#65DDFF>e</color>"
              "<color=#FFC2FE>l</color>");
    // Five colours are spread over the whole label. Ten characters make runs of two, with the
    // space and the exclamation mark counted as letters, while the five of "Level" get one colour
    // each.
    EXPECT_EQ(CharacterSelectionCardView::Colorize("Nivel abc!"),
              "<color=#FFFC52>N</color><color=#FFFC52>i</color><color=#FFFFFF>v</color><color=#FFFFFF>e</color>"
              "<color=#A5FCFF>l</color><color=#A5FCFF> </color><color=#65DDFF>a</color><color=#65DDFF>b</color>"
              "<color=#FFC2FE>c</color><color=#FFC2FE>!</color>");
}

TEST(CharacterSelectionState, EventsReachTheirListenersInOrderAndNeedNone) {
    const Ref<CharacterSelectionStateModel> model = MakeRef<CharacterSelectionStateModel>();
    // Nobody listens yet, so these three calls only have to return without failing.
    model->FireDragged();
    model->FireCurrenciesChanged();
    model->FireLockInfoShown({});
    std::string heard;
    model->Dragged.Subscribe([&heard] { heard += "a"; });
    model->Dragged.Subscribe([&heard] { heard += "b"; });
    model->FireDragged();
    EXPECT_EQ(heard, "ab");
}

class CharacterSelectionCards : public CanvasFixture<SkinsTest> {
protected:
    Ref<CharacterSelectionCardView> Card(std::string_view id) {
        const Ref<CharacterSelectionCardView> card = CharacterSelectionCardView::Build(_root);
        // The character and the state model must be set before SetupView, which fills the card
        // from them.
        card->Character = _characters->GetCharacterById(id);
        card->StateModel = _state;
        card->SetupView({}, true, false, false, 0);
        return card;
    }

    // Shared by all cards of a test; with a model each, opening one bubble could not close
    // another.
    Ref<CharacterSelectionStateModel> _state = MakeRef<CharacterSelectionStateModel>();
};

TEST_F(CharacterSelectionCards, AHeroNotOwnedShowsItsLockAndItsBubbleClosesForAnother) {
    Start();
    const Ref<CharacterSelectionCardView> first = Card("kraby_char");
    const Ref<CharacterSelectionCardView> second = Card("cubby_char");
    EXPECT_EQ(first->LockedMode(), CharacterSelectionCardView::LockedCardMode::CharacterPower);
    first->OnLockClicked();
    EXPECT_TRUE(first->IsInfoBubbleShowing());
    // The second card's click is announced through the shared state, and the first answers by
    // closing its own bubble. At most one is open at a time.
    second->OnLockClicked();
    EXPECT_FALSE(first->IsInfoBubbleShowing());
    EXPECT_TRUE(second->IsInfoBubbleShowing());
    _state->FireDragged();
    EXPECT_FALSE(second->IsInfoBubbleShowing());
}

TEST_F(CharacterSelectionCards, ARowIsFullHeightOnceOneOfItsHeroesIsOwned) {
    Start();
    CharacterSelectionCellModel row;
    row.Characters = {_characters->GetCharacterById("kraby_char"), _characters->GetCharacterById("dotti_char")};
    EXPECT_FALSE(IsFullHeight(row));
    // Selecting a character also unlocks it. One owned hero is enough for the row, although kraby
    // stays locked.
    _characters->SelectCharacter("dotti_char");
    EXPECT_TRUE(IsFullHeight(row));
    // The same two heroes in a classic row no longer count, so the sorting type overrides
    // ownership.
    row.SortingType = CharacterSelectionSortingTypes::Legacy;
    EXPECT_FALSE(IsFullHeight(row));
}

} // namespace

} // namespace Corvel
