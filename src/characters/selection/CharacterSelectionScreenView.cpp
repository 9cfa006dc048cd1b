#include "characters/selection/CharacterSelectionScreenView.h"

#include "engine/runtime/UntilShutdown.h"

namespace Corvel {

namespace {

struct SortChoice {
    CharacterSelectionSortingTypes type = CharacterSelectionSortingTypes::Rarity;
};

} // namespace

CharacterSelectionSortingTypes& CharacterSelectionScreenView::SortingType() {
    return Engine::UntilShutdown<SortChoice>().type;
}

std::unique_ptr<AbstractCharacterSelectionSorter>
CharacterSelectionScreenView::SorterFromSortingAlg(CharacterSelectionSortingTypes type) {
    switch (type) {
    case CharacterSelectionSortingTypes::Class:
        return std::make_unique<CharacterSelectionClassSorter>();
    case CharacterSelectionSortingTypes::Upgradeability:
        return std::make_unique<CharacterSelectionUpgradeabilitySorter>();
    case CharacterSelectionSortingTypes::Level:
        return std::make_unique<CharacterSelectionLevelSorter>();
    case CharacterSelectionSortingTypes::Legacy:
        return std::make_unique<CharacterSelectionLegacySorter>();
    case CharacterSelectionSortingTypes::Rarity:
        break;
    }
    return std::make_unique<CharacterSelectionRaritySorter>();
}

} // namespace Corvel
