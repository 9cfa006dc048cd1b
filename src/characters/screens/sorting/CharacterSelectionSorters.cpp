/*
 * Turns characters into the header and row cells of a selection list. Sort empties the cells and
 * hands over to the sorter's SortInternal, which appends headers and passes ordered characters to
 * AddCharactersToOutput to be cut into rows. Rarity and class sections come from GroupBy, while
 * the upgradeability and level sorters split the list in two by a yes-or-no test. The legacy
 * sorter instead asks the skin service for skins and wraps the chosen ones as characters. Headers
 * and rows share one growing vector, so a header's fields are set before its rows are added.
 */
#include "characters/screens/sorting/CharacterSelectionSorters.h"

#include "characters/CharactersManager.h"
#include "characters/CharactersUtils.h"
#include "core/services/ServiceController.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/missions/RareSkinsUnlockManager.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"

#include <algorithm>

namespace Corvel {

namespace {

/// The groups of a key, in the order in which each key first occurs.
template <class Key>
std::vector<std::pair<Key, CharacterList>> GroupBy(const CharacterList& characters,
                                                   Key (*keyOf)(const CharacterModel&)) {
    // A vector searched from the front keeps the order of first occurrence, which a map ordered by
    // key would lose: keys B, A, B give the group B with two characters, then A with one.
    std::vector<std::pair<Key, CharacterList>> groups;
    for (const Handle<CharacterModel>& character : characters) {
        const Key key = keyOf(*character);
        auto found = std::ranges::find(groups, key, &std::pair<Key, CharacterList>::first);
        if (found == groups.end()) {
            groups.push_back({key, {}});
            // The push may reallocate the vector and invalidate the iterator, so it is taken
            // afresh.
            found = std::prev(groups.end());
        }
        found->second.push_back(character);
    }
    return groups;
}

CharacterRarityType RarityOf(const CharacterModel& character) {
    return character.Config().Rarity;
}

CharacterClassType ClassOf(const CharacterModel& character) {
    return character.Config().Class;
}

// Ownership is read from the level alone: anything above zero counts as owned.
bool IsOwned(const Handle<CharacterModel>& character) {
    return character->InternalLevel() > 0.f;
}

} // namespace

AbstractCharacterSelectionSorter::AbstractCharacterSelectionSorter()
    : _canUpgrade([](const std::string& id) { return CharactersUtils::CanUpgradeOrEvolveCharacter(id, true); }) {}

void AbstractCharacterSelectionSorter::Sort() {
    // Must come before SortInternal, which appends; the legacy sorter also relies on finding its
    // header in the first cell.
    _outputCells.clear();
    SortInternal();
}

CharacterList AbstractCharacterSelectionSorter::OutputCharacters() const {
    CharacterList characters;
    for (const CharacterSelectionCellModel& cell : _outputCells) {
        characters.insert(characters.end(), cell.Characters.begin(), cell.Characters.end());
    }
    return characters;
}

void AbstractCharacterSelectionSorter::AddCharactersToOutput(const CharacterList& characters) {
    // Seven characters give rows of 3, 3 and 1; an empty list adds no row.
    for (std::size_t start = 0; start < characters.size(); start += CharactersPerRow) {
        const std::size_t end = std::min(characters.size(), start + CharactersPerRow);
        CharacterSelectionCellModel& row = _outputCells.emplace_back();
        row.Characters.assign(characters.begin() + static_cast<std::ptrdiff_t>(start),
                              characters.begin() + static_cast<std::ptrdiff_t>(end));
    }
}

CharacterList AbstractCharacterSelectionSorter::ByLevel(CharacterList characters) {
    // Characters of equal level keep the order in which they came in.
    std::ranges::stable_sort(characters, std::ranges::greater{},
                             [](const Handle<CharacterModel>& character) { return character->InternalLevel(); });
    return characters;
}

// Sorts the two halves separately and joins them, so being upgradeable outweighs level: levels 7
// and 5 that cannot be upgraded and 2 and 3 that can come out as 3, 2, 7, 5.
CharacterList AbstractCharacterSelectionSorter::OrderWithinSection(const CharacterList& section) const {
    CharacterList upgradeable;
    CharacterList others;
    for (const Handle<CharacterModel>& character : section) {
        (CanUpgrade(character->Id()) ? upgradeable : others).push_back(character);
    }
    CharacterList ordered = ByLevel(std::move(upgradeable));
    const CharacterList rest = ByLevel(std::move(others));
    ordered.insert(ordered.end(), rest.begin(), rest.end());
    return ordered;
}

int AbstractCharacterSelectionSorter::CountOwned(const CharacterList& characters) {
    return static_cast<int>(std::ranges::count_if(characters, IsOwned));
}

// Sections follow the first occurrence of each rarity in the given list, not the enum, so the
// caller's order decides which comes first. A rarity without characters gets no header.
void CharacterSelectionRaritySorter::SortInternal() {
    for (const auto& [rarity, section] : GroupBy(Characters(), &RarityOf)) {
        CharacterSelectionCellModel& header = OutputCells().emplace_back();
        header.IsHeader = true;
        header.SortingType = CharacterSelectionSortingTypes::Rarity;
        header.HeaderRarity = rarity;
        header.HeaderTotalCount = static_cast<int>(section.size());
        header.HeaderUnlockedCount = CountOwned(section);
        // Adding rows can reallocate the cells and leave the header reference dangling, so nothing
        // may be written to the header after this.
        AddCharactersToOutput(OrderWithinSection(section));
    }
}

void CharacterSelectionClassSorter::SortInternal() {
    for (const auto& [characterClass, section] : GroupBy(Characters(), &ClassOf)) {
        CharacterSelectionCellModel& header = OutputCells().emplace_back();
        header.IsHeader = true;
        header.SortingType = CharacterSelectionSortingTypes::Class;
        header.HeaderClass = characterClass;
        header.HeaderTotalCount = static_cast<int>(section.size());
        header.HeaderUnlockedCount = CountOwned(section);
        AddCharactersToOutput(OrderWithinSection(section));
    }
}

// Here the upgrade test forms the sections themselves, so ordering by level is enough within them.
// A half without characters is skipped together with its header.
void CharacterSelectionUpgradeabilitySorter::SortInternal() {
    CharacterList upgradeable;
    CharacterList others;
    for (const Handle<CharacterModel>& character : Characters()) {
        (CanUpgrade(character->Id()) ? upgradeable : others).push_back(character);
    }
    for (const bool isUpgradeable : {true, false}) {
        const CharacterList& section = isUpgradeable ? upgradeable : others;
        if (section.empty()) {
            continue;
        }
        CharacterSelectionCellModel& header = OutputCells().emplace_back();
        header.IsHeader = true;
        header.SortingType = CharacterSelectionSortingTypes::Upgradeability;
        header.HeaderIsUpgradeable = isUpgradeable;
        header.HeaderTotalCount = static_cast<int>(section.size());
        header.HeaderUnlockedCount = CountOwned(section);
        AddCharactersToOutput(ByLevel(section));
    }
}

// Puts everything under a single header, which appears even for an empty list. Owned characters
// are sorted by level; the missing ones follow in the order given.
void CharacterSelectionLevelSorter::SortInternal() {
    CharacterList owned;
    CharacterList missing;
    for (const Handle<CharacterModel>& character : Characters()) {
        (IsOwned(character) ? owned : missing).push_back(character);
    }
    CharacterSelectionCellModel& header = OutputCells().emplace_back();
    header.IsHeader = true;
    header.SortingType = CharacterSelectionSortingTypes::Level;
    header.HeaderTotalCount = static_cast<int>(Characters().size());
    // Read before owned is moved from in the next step, after which its size could no longer be
    // relied on.
    header.HeaderUnlockedCount = static_cast<int>(owned.size());
    CharacterList ordered = ByLevel(std::move(owned));
    ordered.insert(ordered.end(), missing.begin(), missing.end());
    AddCharactersToOutput(ordered);
}

int CharacterSelectionLegacySorter::SortKey(const SkinModel& skin) {
    if (!skin.IsLocked()) {
        return 0;
    }
    const auto unlocks = ServiceController::TryGet<RareSkinsUnlockManager>();
    // Without the manager all locked skins share one key, so the stable sort leaves them in their
    // incoming order.
    return unlocks ? unlocks->MissionSorterIdxForSkin(skin.Id()) : RareSkinsUnlockManager::NoMissionSorterIdx;
}

void CharacterSelectionLegacySorter::SortInternal() {
    // Added before the services are looked up, so the section still shows a header, with both
    // counts at zero, when there is no skin controller.
    OutputCells().push_back({.IsHeader = true, .SortingType = CharacterSelectionSortingTypes::Legacy});
    const auto skins = ServiceController::TryGet<SkinController>();
    if (!skins) {
        return;
    }
    const auto characters = ServiceController::TryGet<CharactersManager>();
    const bool cubesVisible = !characters || !characters->CanShowPowers();
    const std::string excludedCube = SkinController::ExcludedCube();
    SkinList taken;
    for (const Ref<SkinModel>& skin : skins->AllSkinsIncludingNonPurchasable()) {
        // While chapters are disabled, an unlocked chapter 1 skin is let in even if the skin shop
        // cannot use it.
        const bool usable = skin->IsUsableInSkinShop() ||
                            (!ChaptersController::Enabled() && skin->IsChapter1Skin() && !skin->IsLocked());
        if (skin->Id() == excludedCube || skin->IsCharacterPowerSkin() || (skin->IsCube() && !cubesVisible) ||
            !usable || std::ranges::find(taken, Handle<SkinModel>(skin)) != taken.end()) {
            continue;
        }
        taken.emplace_back(skin);
    }
    // Lower keys come first: 0, 4, 0, 2 becomes 0, 0, 2, 4, with the two unlocked skins in their
    // original order.
    std::ranges::stable_sort(taken, {}, [](const Handle<SkinModel>& skin) { return SortKey(*skin); });

    // The wrappers exist only for this list, so the member holds the Refs to them beyond this call
    // while the rows refer to them by Handle. Clearing lets go of those from the previous sort.
    _legacyModels.clear();
    CharacterList models;
    for (const Handle<SkinModel>& skin : taken) {
        models.emplace_back(_legacyModels.emplace_back(MakeRef<CharacterModel>(skin)));
    }
    CharacterSelectionCellModel& header = OutputCells().front();
    header.HeaderTotalCount = static_cast<int>(taken.size());
    header.HeaderUnlockedCount =
        static_cast<int>(std::ranges::count_if(taken, [](const Handle<SkinModel>& skin) { return !skin->IsLocked(); }));
    AddCharactersToOutput(models);
}

} // namespace Corvel
