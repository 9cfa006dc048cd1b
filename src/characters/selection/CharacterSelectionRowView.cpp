/*
 * Shows up to three characters of one grid cell on three fixed cards. SetupView binds the row to a
 * data index and a getter and lets the cards appear, while RefreshCellView asks the getter again
 * and redraws in place. StateModel must be set before either call, since it is copied to each
 * card.
 */
#include "characters/selection/CharacterSelectionRowView.h"

#include "characters/selection/CharacterSelectionCardView.h"
#include "characters/selection/CharacterSelectionStateModel.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

#include <algorithm>

namespace Corvel {

using namespace Kit;

bool IsFullHeight(const CharacterSelectionCellModel& cell) {
    if (cell.SortingType == CharacterSelectionSortingTypes::Legacy) {
        return false;
    }
    // Null characters are skipped, and a cell without characters counts as not full height.
    return std::ranges::any_of(cell.Characters, [](const Handle<CharacterModel>& character) {
        return character && character->InternalLevel() > 0.f;
    });
}

Ref<CharacterSelectionRowView> CharacterSelectionRowView::Build(Node& parent) {
    Draft root(parent, "Row");
    auto& view = root->Add<CharacterSelectionRowView>();
    const auto cards = Row(root, Theme::Gap).Fill({.bottom = 30.f}).Align(Anchor::Top);
    for (int index = 0; index < CellsPerRow; ++index) {
        view._cardViews[static_cast<std::size_t>(index)] = CharacterSelectionCardView::Build(cards);
    }
    return root.Wake(view);
}

void CharacterSelectionRowView::AssignCharacters(const CharacterSelectionCellModel* cell) {
    for (std::size_t index = 0; index < _cardViews.size(); ++index) {
        CharacterSelectionCardView& card = *_cardViews[index];
        // Cards past the end of the cell get a null character, so a row with two entries clears
        // its third card instead of keeping the one from its former use.
        card.Character = cell && cell->Characters.size() > index ? cell->Characters[index] : nullptr;
        card.StateModel = StateModel;
    }
}

void CharacterSelectionRowView::SetupView(const Handle<ScrollView>& scrollRectRef, int index, CellGetter getCellFunc,
                                          bool forceInstantAppear, bool deferPreviewSpriteLoad) {
    _scrollRectRef = scrollRectRef;
    _getCellFunc = std::move(getCellFunc);
    _dataIndex = index;
    _deferPreviewSpriteLoad = deferPreviewSpriteLoad;
    CharacterSelectionCellModel* cell = _getCellFunc(index);
    // The request to defer is used up here, so a later refresh loads the sprites normally.
    const bool defer = std::exchange(_deferPreviewSpriteLoad, false);
    // Worked out before the played flag is set below, otherwise the cards would not animate at
    // all.
    const bool instantly = !cell || forceInstantAppear || cell->IsAppearPlayed || !cell->IsAnimationAllowed;
    AssignCharacters(cell);
    for (std::size_t card = 0; card < _cardViews.size(); ++card) {
        _cardViews[card]->SetupView(scrollRectRef, instantly, forceInstantAppear, defer, static_cast<int>(card));
    }
    if (cell) {
        cell->IsAppearPlayed = true;
    }
}

void CharacterSelectionRowView::RefreshCellView() {
    // The cell is looked up by index again, because a new fill may have replaced the list the old
    // pointer led into.
    const CharacterSelectionCellModel* cell = _getCellFunc ? _getCellFunc(_dataIndex) : nullptr;
    const bool defer = std::exchange(_deferPreviewSpriteLoad, false);
    AssignCharacters(cell);
    for (const Handle<CharacterSelectionCardView>& card : _cardViews) {
        card->RefreshCard(defer);
    }
}

} // namespace Corvel
