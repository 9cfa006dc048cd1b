#pragma once

#include "characters/model/CharactersDataModel.h"

#include <functional>
#include <memory>

namespace Corvel {

enum class CharacterSelectionSortingTypes : std::int32_t {
    Rarity = 0,
    Class = 1,
    Upgradeability = 2,
    Level = 3,
    Legacy = 4
};

/// One cell of the selection list: the header of a section, or a row of up to three characters.
struct CharacterSelectionCellModel {
    bool IsHeader = false;
    CharacterSelectionSortingTypes SortingType = CharacterSelectionSortingTypes::Rarity;
    CharacterRarityType HeaderRarity = CharacterRarityType::Common;
    CharacterClassType HeaderClass = CharacterClassType::None;
    bool HeaderIsUpgradeable = false;
    /// Set by the selection screen for the section of chapter skins, never by a sorter.
    bool FromChapter1 = false;
    int HeaderUnlockedCount = 0;
    int HeaderTotalCount = 0;
    bool IsAppearPlayed = false;
    bool IsAnimationAllowed = false;
    CharacterList Characters;
};

/// Turns a flat list of characters into the sections and rows of the selection list. Every ordering is stable.
class AbstractCharacterSelectionSorter {
public:
    static constexpr int CharactersPerRow = 3;

    using UpgradeTest = std::function<bool(const std::string&)>;

    AbstractCharacterSelectionSorter();
    virtual ~AbstractCharacterSelectionSorter() = default;

    /// Shares the list rather than copying it: it is read at each sort.
    void SetCharacters(CharacterList characters) { _characters = std::move(characters); }
    const CharacterList& Characters() const { return _characters; }
    /// Replaces the test of whether a character could take its next step with its cards.
    void SetCanUpgrade(UpgradeTest canUpgrade) { _canUpgrade = std::move(canUpgrade); }
    bool CanUpgrade(const std::string& characterId) const { return _canUpgrade(characterId); }

    /// Empties the cells, then fills them again.
    void Sort();
    /// Refilled by each sort, so that a caller may keep it.
    std::vector<CharacterSelectionCellModel>& OutputCells() { return _outputCells; }
    const std::vector<CharacterSelectionCellModel>& OutputCells() const { return _outputCells; }
    /// The characters of the rows, in display order.
    CharacterList OutputCharacters() const;

protected:
    virtual void SortInternal() = 0;

    /// As many rows as the characters fill, three to a row.
    void AddCharactersToOutput(const CharacterList& characters);
    /// Upgradeable first, then by level, highest first.
    CharacterList OrderWithinSection(const CharacterList& section) const;
    static CharacterList ByLevel(CharacterList characters);
    static int CountOwned(const CharacterList& characters);

private:
    CharacterList _characters;
    UpgradeTest _canUpgrade;
    std::vector<CharacterSelectionCellModel> _outputCells;
};

class CharacterSelectionRaritySorter final : public AbstractCharacterSelectionSorter {
protected:
    void SortInternal() override;
};

class CharacterSelectionClassSorter final : public AbstractCharacterSelectionSorter {
protected:
    void SortInternal() override;
};

class CharacterSelectionUpgradeabilitySorter final : public AbstractCharacterSelectionSorter {
protected:
    void SortInternal() override;
};

class CharacterSelectionLevelSorter final : public AbstractCharacterSelectionSorter {
protected:
    void SortInternal() override;
};

/// The classic skins, each wrapped as a character of its own. It ignores the characters it is given.
class CharacterSelectionLegacySorter final : public AbstractCharacterSelectionSorter {
public:
    /// The key that orders a skin: 0 while unlocked, else that of the mission which unlocks it.
    static int SortKey(const SkinModel& skin);

protected:
    void SortInternal() override;

private:
    std::vector<Ref<CharacterModel>> _legacyModels;
};

} // namespace Corvel
