#pragma once

#include "characters/screens/sorting/CharacterSelectionSorters.h"
#include "ui/framework/UIScreenView.h"

#include <memory>

namespace Corvel {

/// The grid of every character and classic skin, in sections.
// TODO(characters/selection): the grid, its sections and its sort choice; it is not among the configured views
class CharacterSelectionScreenView final : public UIScreenView {
public:
    /// The order that the player chose last.
    static CharacterSelectionSortingTypes& SortingType();

    static std::unique_ptr<AbstractCharacterSelectionSorter> SorterFromSortingAlg(CharacterSelectionSortingTypes type);
};

} // namespace Corvel
