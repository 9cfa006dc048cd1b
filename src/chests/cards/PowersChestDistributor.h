#pragma once

#include "characters/config/CharactersConfiguration.h"

#include <vector>

namespace Corvel {

/// What is to be split: the chest, its cards and slots, the shares by card rarity and what each candidate can take.
struct PowersChestDistributionRequest {
    CharacterRarityType ChestRarity = CharacterRarityType::Common;
    int TotalCards = 0;
    int SlotCount = 0;
    /// The new character takes a slot of its own, outside this split.
    bool IncludesNewCharacter = false;
    /// No limit at 0 or less.
    int MaxSlotCount = 0;
    /// Percent, by card rarity.
    std::vector<int> RarityChances;
    /// By card rarity, the cards that each candidate character can still take.
    std::vector<std::vector<int>> CandidateCapacities;
    /// By card rarity: a character exists to show a currency slot of that rarity.
    std::vector<bool> HasCurrencyCarrier;
};

/// One slot of the result: cards for a candidate, or cards that nobody can take and are paid out as currency.
struct PowersChestSlotAllocation {
    CharacterRarityType Rarity = CharacterRarityType::Common;
    /// -1 for a currency slot.
    int CandidateIndex = -1;
    int Cards = 0;
    bool IsCurrency = false;
};

/// Splits the cards of a chest over rarities and character slots, within what each character can still take.
class PowersChestDistributor {
public:
    /// By rarity from Common up, in random order within a rarity.
    static std::vector<PowersChestSlotAllocation> Distribute(const PowersChestDistributionRequest& request);

    /// Halving shares (all, half, a quarter...) scaled so that they add up to the cards.
    static std::vector<int> BuildCascadingSequence(int cards, int slots);
};

} // namespace Corvel
