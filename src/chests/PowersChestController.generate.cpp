/*
 * Deals a chest's contents at random from _config and the characters' current state. GenerateChest
 * rolls the taps first, because they settle both the working rarity and the number of cards.
 * GenerateCharacters then has PowersChestDistributor split those cards over slots and turns the
 * slots into entries, and entries that a character can't take in full become currency last.
 * Classic chests leave this path early and carry only a skin. Nothing is given or stored here: the
 * contents are returned for the controller to cache and pay out.
 */
#include "chests/PowersChestController.h"

#include "characters/CharactersManager.h"
#include "characters/CharactersUtils.h"
#include "characters/model/CharacterModel.h"
#include "chests/cards/PowersChestDistributor.h"
#include "core/services/ServiceController.h"
#include "economy/EconomyController.h"
#include "engine/math/Random.h"
#include "powers/core/CharacterPowersConfig.h"
#include "skins/SkinController.h"
#include "utils/collections/ListExtensions.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Corvel {

namespace {

constexpr int TapsPerChest = 5;
// With a new character, 8 slots plus its own entry, which is appended apart from the slots, make
// 9, the same as the cap without one.
constexpr int SlotsWithNewCharacter = 8;
constexpr int SlotsWithoutNewCharacter = 9;

// A configured list may be shorter than the range that indexes it. Index 5 in a list of three
// gives the last item and -1 the first; the fallback is used only when the list is empty.
template <class T>
T ClampedAt(const FixedArray<T>& list, int index, T fallback = {}) {
    if (list.empty()) {
        return fallback;
    }
    return list[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

// If 60 cards are needed to reach the maximum and 45 are held, 15 still fit. A surplus counts as
// 0, so callers never see a negative capacity.
int RemainingCardCapacity(const CharacterModel& character) {
    return std::max(0, CharactersUtils::GetCardsRequiredToMax(character) - character.CardCount());
}

bool AddsCards(const PowersChestTapModel& tap) {
    return tap.UpgradeType == ChestUpgradeType::AddCard;
}

int CardsOfTaps(const std::vector<PowersChestTapModel>& taps) {
    int cards = 0;
    for (const PowersChestTapModel& tap : taps) {
        if (AddsCards(tap)) {
            cards += tap.CardCount;
        }
    }
    return cards;
}

/// The index that a draw in [0, sum of chances] lands on. A draw at the very end takes the last entry that can come
/// up at all; `chances.size()` when none can.
std::size_t PickWeighted(const std::vector<float>& chances, float draw) {
    float running = 0.f;
    for (std::size_t k = 0; k < chances.size(); ++k) {
        running += chances[k];
        // The strict comparison hands each boundary to the next entry and passes over a chance of
        // 0. With chances 50, 30 and 20, a draw of 50 fails 50 > 50 and lands on index 1.
        if (running > draw) {
            return k;
        }
    }
    // With chances 70, 30 and 0, a draw of 100 gets through the loop above without a pick; the
    // search from the back skips the 0 and returns index 1. The condition tests k before lowering
    // it, because an unsigned k can't go below 0.
    for (std::size_t k = chances.size(); k-- > 0;) {
        if (chances[k] > 0.f) {
            return k;
        }
    }
    return chances.size();
}

/// A character the chest unlocks: its first card.
PowersChestCharacterModel NewCharacter(const Handle<CharacterModel>& character, bool autoEquip) {
    // IsNew makes GiveCards unlock the character before adding cards, and makes ContentToOpen
    // leave these counts alone when the chest comes from the cache.
    return PowersChestCharacterModel{.Character = character,
                                     .NewCards = 1,
                                     .Cards = 0,
                                     .RequiredCards = CharactersUtils::GetUpgradeCardsRequired(character->Id()),
                                     .IsNew = true,
                                     .AutoEquip = autoEquip};
}

/// The first chest always brings the same character, equipped at once.
std::optional<PowersChestCharacterModel> FirstChestCharacter(CharactersManager& characters) {
    const Handle<CharacterModel> first = characters.GetCharacterById(PowersChestController::FirstChestCharacterId);
    // Without that character the result is empty, and GenerateCharacters goes on with a normal
    // deal.
    if (!first) {
        return std::nullopt;
    }
    return NewCharacter(first, /*autoEquip=*/true);
}

/// Common 2 to 4 slots, each rarity one more, and 2 to 7 for any other.
int RollSlotCount(CharacterRarityType chestRarity) {
    const auto rarityIndex = static_cast<int>(chestRarity);
    const int minSlots = 2 + rarityIndex;
    // The upper bound is exclusive: Common, at index 0, calls Range(2, 5) for 2 to 4 slots, and
    // index 3 calls Range(5, 8) for 5 to 7.
    return rarityIndex <= 3 ? Random::Range(minSlots, minSlots + 3) : Random::Range(2, 8);
}

/// The new character takes what it can of the cards that a currency slot of its rarity would otherwise pay out.
void GiveCurrencyCardsToNewCharacter(PowersChestSlotAllocation& slot,
                                     std::optional<PowersChestCharacterModel>& newEntry) {
    if (!newEntry || newEntry->Character->Config().Rarity != slot.Rarity) {
        return;
    }
    // The cards already promised count against the room, so the move itself can't push the entry
    // over its capacity and have it converted to currency later. With a capacity of 20, 1 card
    // promised and a slot of 25, room is 19: the character ends with 20 cards and 6 stay in the
    // slot.
    const int room = RemainingCardCapacity(*newEntry->Character) - newEntry->NewCards;
    const int moved = std::min(slot.Cards, room);
    // Without room, moved is zero or negative; the test keeps cards from flowing back from the
    // character to the slot.
    if (moved > 0) {
        slot.Cards -= moved;
        newEntry->NewCards += moved;
    }
}

} // namespace

bool PowersChestController::IsFirstChest(CharacterRarityType chestRarity) const {
    // A Rare chest opened at count 0 is dealt as usual, but paying it out raises the count, so a
    // Common chest after it is not a first chest either.
    return chestRarity == CharacterRarityType::Common && NewCharChestsOpened() < 1;
}

std::optional<PowersChestOpenModel> PowersChestController::GenerateChest(CharacterRarityType chestRarity, bool newChar,
                                                                         const std::string& payload,
                                                                         bool paidChest) const {
    const bool isFirst = IsFirstChest(chestRarity);
    if (!isFirst && chestRarity == CharacterRarityType::Classic) {
        return GenerateClassicChest(payload, paidChest);
    }
    const Handle<CharactersManager> characters = ServiceController::TryGet<CharactersManager>();
    if (!characters) {
        return std::nullopt;
    }
    const int startCards = isFirst ? 1 : ClampedAt(_config.StartCardCounts, static_cast<int>(chestRarity), 0);
    const float draw = Random::Value();
    // A configured chance of 25 forces a new character on a draw of at most 0.25. The first chest,
    // and a type that asks for a new character, force one whatever the draw.
    const bool forceNew = newChar || isFirst || draw <= static_cast<float>(_config.NewCharacterChance) / 100.f;

    PowersChestOpenModel content;
    content.Rarity = chestRarity;
    content.Cards = startCards;
    CharacterRarityType workingRarity = chestRarity;
    // Raises workingRarity in place as rarity taps come up, while content.Rarity keeps the rarity
    // the chest started from. The rarity chance is left out when a new character is forced, so
    // that character matches the rarity that was asked for.
    content.Upgrades = GenerateUpgrades(workingRarity, /*allowIncrease=*/!forceNew);
    content.Obtention = paidChest ? Obtention::Paid : Obtention::Gained;
    if (isFirst) {
        // The first chest's taps add no cards to its start card.
        for (PowersChestTapModel& tap : content.Upgrades) {
            if (AddsCards(tap)) {
                tap.CardCount = 0;
            }
        }
    }
    const int total = startCards + CardsOfTaps(content.Upgrades);
    // Rarity taps can lead to a rarity in which no character is unlocked yet; a new one is then
    // asked for even though the draw did not force it.
    const bool wantsNew = forceNew || !characters->AnyUnlockedCharacterOfRarity(workingRarity);
    bool hasNew = false;
    content.Characters = GenerateCharacters(workingRarity, total, wantsNew, hasNew);
    // Taken from what was dealt, not from wantsNew, since there may be no locked character of that
    // rarity left to give.
    content.HasNewCharacter = hasNew;
    // Runs last, when cards moved over from currency slots have settled the new character's count.
    ConvertOverflowToCurrency(content.Characters);
    return content;
}

void PowersChestController::ConvertOverflowToCurrency(std::vector<PowersChestCharacterModel>& entries) const {
    for (PowersChestCharacterModel& entry : entries) {
        if (entry.IsCurrency || !entry.Character) {
            continue;
        }
        // The whole entry is converted, not just the excess: with room for 3, all 5 new cards
        // become currency, while with room for exactly 5 they stay cards.
        if (entry.Character->IsMaxLevel() || RemainingCardCapacity(*entry.Character) < entry.NewCards) {
            ConvertToCurrency(entry);
        }
    }
}

std::optional<PowersChestOpenModel> PowersChestController::GenerateClassicChest(const std::string& payload,
                                                                                bool paidChest) const {
    PowersChestOpenModel content;
    content.Rarity = CharacterRarityType::Classic;
    content.Cards = 0;
    content.Upgrades.clear();
    content.Obtention = paidChest ? Obtention::Paid : Obtention::Gained;
    content.ClassicSkinId = payload;
    // An empty payload names no skin, so one is drawn from the classic skins still locked. With
    // none left the result is empty, and ContentToOpen deals a Common chest instead.
    if (content.ClassicSkinId.empty()) {
        const auto skins = ServiceController::TryGet<SkinController>();
        const Handle<SkinModel> skin = skins ? skins->TryGetRandomClassicLockedSkin() : Handle<SkinModel>();
        if (!skin) {
            return std::nullopt;
        }
        content.ClassicSkinId = skin->Id();
    }
    return content;
}

std::vector<float> PowersChestController::GenerateUpgradeChances(CharacterRarityType rarity, bool allowIncrease) const {
    std::vector<float> chances(_config.TapCardChancesPerCardCounts.begin(), _config.TapCardChancesPerCardCounts.end());
    if (allowIncrease) {
        // The rarity chance goes last because GenerateUpgrades reads an index past TapCardCounts
        // as a rarity tap. That holds only while TapCardCounts and TapCardChancesPerCardCounts
        // have the same length.
        chances.push_back(
            static_cast<float>(ClampedAt(_config.TapIncreaseRarityChancesPerRarity, static_cast<int>(rarity), 0)));
    }
    // The first three chances absorb what the sum lacks or exceeds, so with at least three card
    // chances the rarity chance keeps its configured value. Card chances 40, 30 and 20 with a
    // rarity chance of 20 sum to 110: the gap is -10, and each of the first three loses about
    // 3.33.
    const float gap = 100.f - std::accumulate(chances.begin(), chances.end(), 0.f);
    if (gap != 0.f && !std::isnan(gap)) {
        const std::size_t spread = std::min<std::size_t>(3, chances.size());
        for (std::size_t i = 0; i < spread; ++i) {
            chances[i] += gap / 3.f;
        }
    }
    return chances;
}

std::vector<PowersChestTapModel> PowersChestController::GenerateUpgrades(CharacterRarityType& workingRarity,
                                                                         bool allowIncrease) const {
    std::vector<float> chances = GenerateUpgradeChances(workingRarity, allowIncrease);
    // Computed once, although the chances may be rebuilt below: with three or more entries each
    // rebuilt list is brought back to a sum of 100, and PickWeighted covers a draw left at the
    // very end by rounding.
    const float total = std::accumulate(chances.begin(), chances.end(), 0.f);
    const auto cardSizes = static_cast<std::size_t>(_config.TapCardCounts.size());
    std::vector<PowersChestTapModel> taps;
    taps.reserve(TapsPerChest);
    for (int tap = 0; tap < TapsPerChest; ++tap) {
        const std::size_t picked = PickWeighted(chances, Random::Range(0.f, total));
        if (picked < cardSizes) {
            taps.push_back({ChestUpgradeType::AddCard, _config.TapCardCounts[picked]});
            continue;
        }
        taps.push_back({ChestUpgradeType::UpgradeRarity, 0});
        // The step relies on the enum values running in order up to Legendary, where it stops. The
        // chances are rebuilt because the rarity chance depends on the rarity just reached.
        if (workingRarity < CharacterRarityType::Legendary) {
            workingRarity = static_cast<CharacterRarityType>(static_cast<int>(workingRarity) + 1);
            chances = GenerateUpgradeChances(workingRarity, allowIncrease);
        }
    }
    return taps;
}

// Builds lists that run in parallel: the outer index is the rarity's value, and Capacities[r][i]
// belongs to Characters[r][i]. The distributor sees only the capacities and carrier flags, and For
// turns its indices back into characters, so the order must not change in between.
PowersChestController::ChestCandidates PowersChestController::CollectChestCandidates() const {
    const Handle<CharactersManager> characters = ServiceController::Get<CharactersManager>();
    const auto rows = static_cast<int>(_config.CardChancesPerRarity.size());
    ChestCandidates candidates;
    for (int r = 0; r < rows; ++r) {
        const auto rarity = static_cast<CharacterRarityType>(r);
        const CharacterList list = characters->GetChestCandidatesByRarity(rarity);
        std::vector<Handle<CharacterModel>> shuffled(list.begin(), list.end());
        // Shuffled before the capacities are read, or the capacities would belong to other
        // characters.
        ListExtensions::OrderByRandomKey(shuffled);
        std::vector<int> capacities;
        for (const Handle<CharacterModel>& character : shuffled) {
            capacities.push_back(RemainingCardCapacity(*character));
        }
        // Has to come before the move below, which empties shuffled.
        const Handle<CharacterModel> carrier =
            characters->GetCurrencyCarrierByRarity(rarity, CharacterList(shuffled.begin(), shuffled.end()));
        candidates.Characters.push_back(std::move(shuffled));
        candidates.Capacities.push_back(std::move(capacities));
        candidates.CurrencyCarriers.push_back(carrier);
        candidates.HasCurrencyCarrier.push_back(static_cast<bool>(carrier));
    }
    return candidates;
}

std::optional<PowersChestCharacterModel> PowersChestController::GetNewCharacter(CharacterRarityType rarity) const {
    const Handle<CharacterModel> character =
        ServiceController::Get<CharactersManager>()->GetRandomLockedCharacterByRarity(rarity);
    // With no locked character left at this rarity, the chest is dealt without one and
    // hasNewCharacter stays false.
    if (!character) {
        return std::nullopt;
    }
    return NewCharacter(character, CharactersManager::Config().CharAutoEquip);
}

std::vector<PowersChestCharacterModel> PowersChestController::GenerateCharacters(CharacterRarityType chestRarity,
                                                                                 int startCardCount, bool newChar,
                                                                                 bool& hasNewCharacter) const {
    const Handle<CharactersManager> characters = ServiceController::Get<CharactersManager>();
    hasNewCharacter = false;
    // This is the working rarity, yet it still identifies the first chest: that chest forces a new
    // character, so the rarity chance is left out of its taps.
    if (IsFirstChest(chestRarity)) {
        if (std::optional<PowersChestCharacterModel> first = FirstChestCharacter(*characters)) {
            hasNewCharacter = true;
            return {std::move(*first)};
        }
    }
    std::optional<PowersChestCharacterModel> newEntry = newChar ? GetNewCharacter(chestRarity) : std::nullopt;
    const int slotCount = RollSlotCount(chestRarity);
    const ChestCandidates candidates = CollectChestCandidates();
    const PowersChestDistributionRequest request =
        DistributionRequest(chestRarity, startCardCount, slotCount, newEntry.has_value(), candidates);

    std::vector<PowersChestCharacterModel> entries;
    // Each slot is a copy because its cards may be lowered below. A currency slot whose cards all
    // went to the new character is dropped.
    for (PowersChestSlotAllocation slot : PowersChestDistributor::Distribute(request)) {
        const Handle<CharacterModel> character = candidates.For(slot);
        if (!character) {
            continue;
        }
        if (slot.IsCurrency) {
            GiveCurrencyCardsToNewCharacter(slot, newEntry);
            if (slot.Cards <= 0) {
                continue;
            }
        }
        entries.push_back(SlotEntry(character, slot));
    }
    // Appended after the loop, since currency slots can add cards to it until then.
    if (newEntry) {
        hasNewCharacter = true;
        entries.push_back(std::move(*newEntry));
    }
    return entries;
}

Handle<CharacterModel> PowersChestController::ChestCandidates::For(const PowersChestSlotAllocation& slot) const {
    const auto rarity = static_cast<std::size_t>(slot.Rarity);
    // A negative index stands for the rarity's currency carrier instead of one of its candidates.
    if (slot.CandidateIndex < 0) {
        return rarity < CurrencyCarriers.size() ? CurrencyCarriers[rarity] : Handle<CharacterModel>();
    }
    const auto index = static_cast<std::size_t>(slot.CandidateIndex);
    if (rarity < Characters.size() && index < Characters[rarity].size()) {
        return Characters[rarity][index];
    }
    // Indices outside the lists give an empty handle, and GenerateCharacters skips such a slot.
    return {};
}

PowersChestDistributionRequest PowersChestController::DistributionRequest(CharacterRarityType chestRarity,
                                                                          int totalCards, int slotCount,
                                                                          bool includesNewCharacter,
                                                                          const ChestCandidates& candidates) const {
    PowersChestDistributionRequest request{
        .ChestRarity = chestRarity,
        .TotalCards = totalCards,
        .SlotCount = slotCount,
        .IncludesNewCharacter = includesNewCharacter,
        .MaxSlotCount = includesNewCharacter ? SlotsWithNewCharacter : SlotsWithoutNewCharacter,
        .CandidateCapacities = candidates.Capacities,
        .HasCurrencyCarrier = candidates.HasCurrencyCarrier,
    };
    const auto& rows = _config.CardChancesPerRarity;
    // A rarity past the last row uses the last row. With no rows at all, RarityChances is left
    // empty.
    if (!rows.empty()) {
        const auto& row = rows[static_cast<std::size_t>(
            std::clamp(static_cast<int>(chestRarity), 0, static_cast<int>(rows.size()) - 1))];
        request.RarityChances.assign(row.begin(), row.end());
    }
    return request;
}

PowersChestCharacterModel PowersChestController::SlotEntry(Handle<CharacterModel> character,
                                                           const PowersChestSlotAllocation& slot) const {
    PowersChestCharacterModel entry{.Character = character,
                                    .NewCards = slot.Cards,
                                    .Cards = character->CardCount(),
                                    .RequiredCards = CharactersUtils::GetUpgradeCardsRequired(character->Id()),
                                    .AutoEquip = false};
    // Done after NewCards is filled in, because the amount is multiplied by it.
    if (slot.IsCurrency) {
        ConvertToCurrency(entry);
    }
    return entry;
}

void PowersChestController::ConvertToCurrency(PowersChestCharacterModel& entry) const {
    entry.IsCurrency = true;
    const int rarity = entry.Character ? static_cast<int>(entry.Character->Config().Rarity) : 0;
    const std::string id = ClampedAt(_config.CardsToCurrencyPerRarity, rarity, std::string());
    if (id.empty()) {
        entry.Currency = {};
        return;
    }
    // The tap is the price of one card: a tap worth 50 and 4 cards pay 200. NewCards keeps its 4,
    // so the entry still tells how many cards the currency replaced.
    entry.Currency = ServiceController::Get<EconomyController>()->GetTap(id) * entry.NewCards;
}

} // namespace Corvel
