#include "chests/PowersChestController.h"

#include "characters/CharactersManager.h"
#include "characters/CharactersUtils.h"
#include "characters/model/CharacterModel.h"
#include "chests/cards/PowersChestDistributor.h"
#include "core/services/ServiceController.h"
#include "economy/EconomyController.h"
#include "engine/math/Random.h"
#include "skins/SkinController.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Corvel {

namespace {

constexpr int TapsPerChest = 5;
constexpr int SlotsWithNewCharacter = 8;
constexpr int SlotsWithoutNewCharacter = 9;

template <class T>
T ClampedAt(const FixedArray<T>& list, int index, T fallback = {}) {
    if (list.empty()) {
        return fallback;
    }
    return list[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

int RemainingCardCapacity(const CharacterModel& character) {
    return std::max(0, CharactersUtils::GetCardsRequiredToMax(character) - character.CardCount());
}

bool CharAutoEquipSetting() {
    // TODO(powers/core): read CharacterPowersConfig::CharAutoEquip, which is on by default
    return true;
}

} // namespace

bool PowersChestController::IsFirstChest(CharacterRarityType chestRarity) const {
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
    const bool forceNew = newChar || isFirst || draw <= static_cast<float>(_config.NewCharacterChance) / 100.f;

    PowersChestOpenModel content;
    content.Rarity = chestRarity;
    content.Cards = startCards;
    CharacterRarityType workingRarity = chestRarity;
    content.Upgrades = GenerateUpgrades(workingRarity, /*allowIncrease=*/!forceNew);
    content.Obtention = paidChest ? Obtention::Paid : Obtention::Gained;
    int total = startCards;
    for (PowersChestTapModel& tap : content.Upgrades) {
        if (tap.UpgradeType != ChestUpgradeType::AddCard) {
            continue;
        }
        if (isFirst) {
            tap.CardCount = 0;
        }
        total += tap.CardCount;
    }
    const bool wantsNew = forceNew || !characters->AnyUnlockedCharacterOfRarity(workingRarity);
    bool hasNew = false;
    content.Characters = GenerateCharacters(workingRarity, total, wantsNew, hasNew);
    content.HasNewCharacter = hasNew;
    for (PowersChestCharacterModel& entry : content.Characters) {
        if (entry.IsCurrency || !entry.Character) {
            continue;
        }
        if (entry.Character->IsMaxLevel() || RemainingCardCapacity(*entry.Character) < entry.NewCards) {
            ConvertToCurrency(entry);
        }
    }
    return content;
}

std::optional<PowersChestOpenModel> PowersChestController::GenerateClassicChest(const std::string& payload,
                                                                                bool paidChest) const {
    PowersChestOpenModel content;
    content.Rarity = CharacterRarityType::Classic;
    content.Cards = 0;
    content.Upgrades.clear();
    content.Obtention = paidChest ? Obtention::Paid : Obtention::Gained;
    content.ClassicSkinId = payload;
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
        chances.push_back(
            static_cast<float>(ClampedAt(_config.TapIncreaseRarityChancesPerRarity, static_cast<int>(rarity), 0)));
    }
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
    const float total = std::accumulate(chances.begin(), chances.end(), 0.f);
    const auto cardSizes = static_cast<std::size_t>(_config.TapCardCounts.size());
    std::vector<PowersChestTapModel> taps;
    taps.reserve(TapsPerChest);
    for (int tap = 0; tap < TapsPerChest; ++tap) {
        const float draw = Random::Range(0.f, total);
        std::size_t picked = chances.size();
        float running = 0.f;
        for (std::size_t k = 0; k < chances.size(); ++k) {
            running += chances[k];
            if (running > draw) {
                picked = k;
                break;
            }
        }
        if (picked == chances.size()) {
            // A draw at the very end takes the last entry that can come up at all.
            for (std::size_t k = chances.size(); k-- > 0;) {
                if (chances[k] > 0.f) {
                    picked = k;
                    break;
                }
            }
        }
        if (picked < cardSizes) {
            taps.push_back({ChestUpgradeType::AddCard, _config.TapCardCounts[picked]});
            continue;
        }
        taps.push_back({ChestUpgradeType::UpgradeRarity, 0});
        if (workingRarity < CharacterRarityType::Legendary) {
            workingRarity = static_cast<CharacterRarityType>(static_cast<int>(workingRarity) + 1);
            chances = GenerateUpgradeChances(workingRarity, allowIncrease);
        }
    }
    return taps;
}

PowersChestController::ChestCandidates PowersChestController::CollectChestCandidates() const {
    const Handle<CharactersManager> characters = ServiceController::Get<CharactersManager>();
    const auto rows = static_cast<int>(_config.CardChancesPerRarity.size());
    ChestCandidates candidates;
    for (int r = 0; r < rows; ++r) {
        const auto rarity = static_cast<CharacterRarityType>(r);
        CharacterList list = characters->GetChestCandidatesByRarity(rarity);
        std::vector<std::pair<float, Handle<CharacterModel>>> keyed;
        keyed.reserve(list.size());
        for (const Handle<CharacterModel>& character : list) {
            keyed.emplace_back(Random::Value(), character);
        }
        std::ranges::stable_sort(keyed, {}, &std::pair<float, Handle<CharacterModel>>::first);
        std::vector<Handle<CharacterModel>> shuffled;
        std::vector<int> capacities;
        for (const auto& [key, character] : keyed) {
            shuffled.push_back(character);
            capacities.push_back(RemainingCardCapacity(*character));
        }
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
    if (!character) {
        return std::nullopt;
    }
    return PowersChestCharacterModel{.Character = character,
                                     .NewCards = 1,
                                     .Cards = 0,
                                     .RequiredCards = CharactersUtils::GetUpgradeCardsRequired(character->Id()),
                                     .IsNew = true,
                                     .AutoEquip = CharAutoEquipSetting()};
}

std::vector<PowersChestCharacterModel> PowersChestController::GenerateCharacters(CharacterRarityType chestRarity,
                                                                                 int startCardCount, bool newChar,
                                                                                 bool& hasNewCharacter) const {
    const Handle<CharactersManager> characters = ServiceController::Get<CharactersManager>();
    hasNewCharacter = false;
    if (IsFirstChest(chestRarity)) {
        if (const Handle<CharacterModel> first = characters->GetCharacterById(FirstChestCharacterId)) {
            hasNewCharacter = true;
            return {{.Character = first,
                     .NewCards = 1,
                     .Cards = 0,
                     .RequiredCards = CharactersUtils::GetUpgradeCardsRequired(first->Id()),
                     .IsNew = true,
                     .AutoEquip = true}};
        }
    }
    std::optional<PowersChestCharacterModel> newEntry = newChar ? GetNewCharacter(chestRarity) : std::nullopt;
    const auto rarityIndex = static_cast<int>(chestRarity);
    // Common 2 to 4 slots, each rarity one more, and 2 to 7 for any other.
    const int minSlots = 2 + rarityIndex;
    const int slotCount = rarityIndex <= 3 ? Random::Range(minSlots, minSlots + 3) : Random::Range(2, 8);
    const ChestCandidates candidates = CollectChestCandidates();

    PowersChestDistributionRequest request{
        .ChestRarity = chestRarity,
        .TotalCards = startCardCount,
        .SlotCount = slotCount,
        .IncludesNewCharacter = newEntry.has_value(),
        .MaxSlotCount = newEntry ? SlotsWithNewCharacter : SlotsWithoutNewCharacter,
        .CandidateCapacities = candidates.Capacities,
        .HasCurrencyCarrier = candidates.HasCurrencyCarrier,
    };
    const auto& rows = _config.CardChancesPerRarity;
    if (!rows.empty()) {
        const auto& row = rows[static_cast<std::size_t>(std::clamp(rarityIndex, 0, static_cast<int>(rows.size()) - 1))];
        request.RarityChances.assign(row.begin(), row.end());
    }

    std::vector<PowersChestCharacterModel> entries;
    for (PowersChestSlotAllocation slot : PowersChestDistributor::Distribute(request)) {
        const auto r = static_cast<std::size_t>(slot.Rarity);
        Handle<CharacterModel> character;
        if (slot.CandidateIndex < 0) {
            character =
                r < candidates.CurrencyCarriers.size() ? candidates.CurrencyCarriers[r] : Handle<CharacterModel>();
        } else if (r < candidates.Characters.size() &&
                   static_cast<std::size_t>(slot.CandidateIndex) < candidates.Characters[r].size()) {
            character = candidates.Characters[r][static_cast<std::size_t>(slot.CandidateIndex)];
        }
        if (!character) {
            continue;
        }
        if (slot.IsCurrency) {
            // The new character takes what it can of the cards that would otherwise be paid out.
            if (newEntry && newEntry->Character->Config().Rarity == slot.Rarity) {
                const int room = RemainingCardCapacity(*newEntry->Character) - newEntry->NewCards;
                const int moved = std::min(slot.Cards, room);
                if (moved > 0) {
                    slot.Cards -= moved;
                    newEntry->NewCards += moved;
                }
            }
            if (slot.Cards <= 0) {
                continue;
            }
        }
        PowersChestCharacterModel entry{.Character = character,
                                        .NewCards = slot.Cards,
                                        .Cards = character->CardCount(),
                                        .RequiredCards = CharactersUtils::GetUpgradeCardsRequired(character->Id()),
                                        .AutoEquip = false};
        if (slot.IsCurrency) {
            ConvertToCurrency(entry);
        }
        entries.push_back(std::move(entry));
    }
    if (newEntry) {
        hasNewCharacter = true;
        entries.push_back(std::move(*newEntry));
    }
    return entries;
}

void PowersChestController::ConvertToCurrency(PowersChestCharacterModel& entry) const {
    entry.IsCurrency = true;
    const int rarity = entry.Character ? static_cast<int>(entry.Character->Config().Rarity) : 0;
    const std::string id = ClampedAt(_config.CardsToCurrencyPerRarity, rarity, std::string());
    if (id.empty()) {
        entry.Currency = {};
        return;
    }
    entry.Currency = ServiceController::Get<EconomyController>()->GetTap(id) * entry.NewCards;
}

} // namespace Corvel
