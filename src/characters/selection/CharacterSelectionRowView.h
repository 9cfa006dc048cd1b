#pragma once

#include "characters/screens/sorting/CharacterSelectionSorters.h"
#include "engine/scene/Component.h"

#include <array>
#include <functional>

namespace Corvel {

class CharacterSelectionCardView;
class CharacterSelectionStateModel;
class ScrollView;

/// A row of three cards of the selection grid, recycled by the list for other rows while it scrolls.
class CharacterSelectionRowView final : public Component {
public:
    static constexpr int CellsPerRow = 3;
    static constexpr float DefaultHeight = 470.f;
    static constexpr float MinimalRowHeight = 370.f;

    using CellGetter = std::function<CharacterSelectionCellModel*(int)>;

    static Ref<CharacterSelectionRowView> Build(Node& parent);

    float Height() const { return DefaultHeight; }
    float MinimalHeight() const { return MinimalRowHeight; }
    const std::array<Handle<CharacterSelectionCardView>, CellsPerRow>& Cards() const { return _cardViews; }

    CharacterSelectionCellModel* CellModel = nullptr;
    Handle<CharacterSelectionStateModel> StateModel;

    void SetupView(const Handle<ScrollView>& scrollRectRef, int index, CellGetter getCellFunc, bool forceInstantAppear,
                   bool deferPreviewSpriteLoad);
    /// Redraws the cards from the cell, without appearing again.
    void RefreshCellView();

private:
    void AssignCharacters(const CharacterSelectionCellModel* cell);

    Handle<ScrollView> _scrollRectRef;
    int _dataIndex = 0;
    CellGetter _getCellFunc;
    bool _deferPreviewSpriteLoad = false;
    std::array<Handle<CharacterSelectionCardView>, CellsPerRow> _cardViews;
};

/// Whether a row takes the full height: it does once one of its heroes is owned. Classic skins never do.
bool IsFullHeight(const CharacterSelectionCellModel& cell);

} // namespace Corvel
