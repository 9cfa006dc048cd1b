/*
 * Declares a button that carries one sorting type and reports it through an event when tapped,
 * while its owner decides through SetSelected which button looks selected.
 */
#pragma once

#include "characters/screens/sorting/CharacterSelectionSorters.h"
#include "engine/math/Color.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"

#include <string_view>

namespace Corvel {

class Image;
class UIButtonView;

/// One choice of order in the sorting panel; its icon tilts while it is the chosen one.
class CharacterSelectionSortingButtonView final : public Component {
public:
    static constexpr float SelectedIconDegrees = 15.f;
    static constexpr float IconTurnSeconds = 0.1f;

    Event<CharacterSelectionSortingTypes> SortingTypeSelected;

    static Ref<CharacterSelectionSortingButtonView> Build(Node& parent, CharacterSelectionSortingTypes sortingType,
                                                          std::string_view term, std::string_view icon);

    CharacterSelectionSortingTypes SortingType() const { return _sortingType; }
    bool IsSelected() const { return _isSelected; }
    // Changes only the look and the answer of IsSelected; it raises no event, so the owner may
    // call it while handling SortingTypeSelected.
    void SetSelected(bool isSelected, bool instantly);

private:
    void OnStart() override;
    void OnDestroy() override;
    void Initialize();
    void OnClicked();

    CharacterSelectionSortingTypes _sortingType = CharacterSelectionSortingTypes::Rarity;
    Handle<Image> _backgroundImage;
    Handle<Node> _checkmarkImage;
    Handle<Image> _iconImage;
    Color _selectedBackground;
    Color _unselectedBackground;
    Handle<UIButtonView> _button;
    // Set by whichever comes first, OnStart or SetSelected, so that OnStart does not undo a
    // selection made before it.
    bool _isInitialized = false;
    bool _isSelected = false;
};

} // namespace Corvel
