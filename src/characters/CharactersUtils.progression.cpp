/*
 * Works out how far a character's powers have come and what its next step costs. The evolution
 * levels cut the levels into stretches, one for each power, and a rank may span a fraction of a
 * level or several levels. Pricing starts from the first power that is not maxed and weighs the
 * level prices that its next rank covers. A step is either an upgrade, paid in cards and coins, or
 * an evolution, paid in cards and gems. Nothing is stored or spent: calls read the current models,
 * configurations and sinks through the services.
 */
#include "characters/CharactersUtils.h"

#include "characters/CharactersManager.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "economy/EconomyController.h"
#include "engine/data/FormatText.h"
#include "powers/core/PowersConfiguration.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float CardsRounding = 5.f;
/// Absorbs the error of levels that were summed from fractions.
constexpr float RankTolerance = 0.05f;
constexpr int LevelResolution = 1000;

/// Where a character stands among the ranks of the power that it is improving.
struct Progress {
    // References only, so a Progress must not outlive the model and configuration that it was
    // built from.
    const CharacterModel& character;
    const CharacterRarityConfig& rarity;
    int firstLevel;
    int rank;
    float levelsPerRank;

    float ClampedLevel() const { return Math::Clamp<float>(character.InternalLevel(), 0.f, rarity.MaxLevel); }
};

int SinkQuantity(const std::string& sinkId) {
    return sinkId.empty() ? 0 : ServiceController::Get<EconomyController>()->GetSink(sinkId).Quantity;
}

Handle<PowersConfiguration> LoadedPowers() {
    const Handle<CharactersManager> manager = ServiceController::TryGet<CharactersManager>();
    return manager ? manager->GetPowersConfiguration() : nullptr;
}

Handle<CharacterModel> FindCharacter(const std::string& id) {
    return id.empty() ? nullptr : ServiceController::Get<CharactersManager>()->GetCharacterById(id);
}

Handle<CharacterModel> RequireCharacter(const std::string& id) {
    if (id.empty()) {
        VandorLogger::LogError("CharacterId is null or empty");
    }
    return FindCharacter(id);
}

const CharacterRarityConfig* RarityOf(const CharacterModel& character) {
    return CharactersUtils::GetRarityConfig(character.Config().Rarity);
}

// Compares in thousandths, so 9.9996 stands on 10 while 9.999 does not.
bool StandsOn(const CharacterModel& character, int level) {
    return Math::RoundToInt(character.InternalLevel() * LevelResolution) == level * LevelResolution;
}

// With evolutions at 10 and 20, powers 0, 1 and 2 start at levels 1, 10 and 20. The cap keeps an
// index past the list on the last evolution.
int FirstLevelOf(const CharacterRarityConfig& rarity, int powerIndex) {
    const int evolutions = std::min<int>(powerIndex, std::ssize(rarity.EvolutionsLevels));
    return evolutions == 0 ? 1 : rarity.EvolutionsLevels[evolutions - 1];
}

std::optional<Progress> ProgressOf(const std::string& id) {
    const Handle<CharacterModel> character = FindCharacter(id);
    const CharacterRarityConfig* rarity =
        character && !character->PowerModels().empty() ? RarityOf(*character) : nullptr;
    if (!rarity) {
        return std::nullopt;
    }
    const auto& powers = character->PowerModels();
    // Powers fill up in order, so the first open one is being improved. If all are maxed, index 0
    // keeps the lookups in range.
    const auto open = std::ranges::find_if(powers, [](const auto& power) { return !power->Maxed(); });
    const int index = open == powers.end() ? 0 : open - powers.begin();
    // At least 1, so a single-rank or unconfigured power does not divide by zero.
    const int upgrades = std::max(1, CharactersUtils::GetPowerMaxRank(powers[index]->Type()) - 1);
    const float levelsPerRank = static_cast<float>(CharactersUtils::GetPowerUpgradesCount(*rarity, index)) / upgrades;
    return Progress{*character, *rarity, FirstLevelOf(*rarity, index), powers[index]->Rank(), levelsPerRank};
}

/// The prices of the level steps that the next rank covers, the first and the last by their covered shares.
int PriceOfNextRank(const Progress& progress, int (*priceAt)(const CharacterRarityConfig&, float), bool trimsLoneStep) {
    // Both ends count level steps from firstLevel. At 1.5 levels per rank, the step up from rank 1
    // runs from 1.5 to 3, so steps 1 and 2 are priced with shares 0.5 and 1.
    const float start = progress.levelsPerRank * progress.rank;
    const float end = progress.levelsPerRank * (progress.rank + 1);
    const int first = Math::FloorToInt(start);
    const int last = Math::CeilToInt(end) - 1;
    float price = 0.f;
    for (int step = first; step <= last; ++step) {
        float share = step == first ? 1.f - (start - first) : 1.f;
        // Cuts off what lies past the end. When one step holds the whole rank, the flag decides:
        // at 0.5 levels per rank, rank 0 pays a share of 0.5 with the cut and 1 without it.
        if (step == last && (last > first || trimsLoneStep)) {
            share -= (last + 1) - end;
        }
        price += share * priceAt(progress.rarity, static_cast<float>(progress.firstLevel + step));
    }
    return Math::RoundToInt(price);
}

// Gives the default result when no step can be taken or the next one is of the other kind.
// Otherwise both amounts are filled in even if they cannot be paid. ignoreCurrency skips the coin
// or gem check, but the cards must still be there.
CharacterStepPrice PriceOfStep(const std::string& id, bool isEvolution, bool ignoreCurrency) {
    const Handle<CharacterModel> character = RequireCharacter(id);
    if (!character || character->IsMaxLevel() || character->PowerModels().empty() ||
        CharactersUtils::NextLevelIsEvolutionLevel(*character) != isEvolution) {
        return {};
    }
    const int cards = CharactersUtils::GetUpgradeCardsRequired(id);
    const int cost =
        isEvolution ? CharactersUtils::GetUpgradeGemsRequired(id) : CharactersUtils::GetUpgradeCoinsRequired(id);
    const bool canPay =
        ignoreCurrency || CurrenciesController::CanSpendCurrency(isEvolution ? Currency::GE : Currency::CO, cost);
    return {character->CardCount() >= cards && canPay, cards, cost};
}

} // namespace

// With nearest 5, 12 gives 2.4, then 2, then 10, while 13 gives 2.6, then 3, then 15. nearest must
// not be 0.
int CharactersUtils::RoundToNearest(float value, float nearest) {
    return Math::TruncateToInt(Math::Round(static_cast<double>(value / nearest)) * nearest);
}

int CharactersUtils::CardsRequirementAtLevel(const CharacterRarityConfig& rarity, float level) {
    return RoundToNearest(rarity.CardsRequiredIncrement * level + rarity.CardsRequiredBase, CardsRounding);
}

// CoinsCostMultiplier is an exponent of the level. With base 100, increment 10 and exponent 1.5,
// level 4 costs 100 + 10 * 8 = 180. Fractions round up.
int CharactersUtils::CoinsCostForLevelUpgrade(const CharacterRarityConfig& rarity, float level) {
    const float growth =
        SinkQuantity(rarity.CoinsRequiredIncrementSinkId) * std::pow(level, rarity.CoinsCostMultiplier);
    return Math::CeilToInt(SinkQuantity(rarity.CoinsRequiredBaseSinkId) + growth);
}

// With evolutions at 10 and 20 and a maximum of 30, the powers get 8, 9 and 10 steps: from 1 to 9,
// 10 to 19 and 20 to 30.
int CharactersUtils::GetPowerUpgradesCount(const CharacterRarityConfig& rarity, int powerIndex) {
    // The step onto an evolution level is the evolution, and no upgrade.
    const bool isLast = powerIndex >= std::ssize(rarity.EvolutionsLevels);
    return (isLast ? rarity.MaxLevel : rarity.EvolutionsLevels[powerIndex] - 1) - FirstLevelOf(rarity, powerIndex);
}

int CharactersUtils::GetPowerRank(PowerType powerType, const std::string& characterId, float characterLevel) {
    const Handle<PowersConfiguration> powers = LoadedPowers();
    if (!powers) {
        VandorLogger::LogError(
            FormatText("GetPowerRank: Manager or PowersConfig not ready ({0}, {1})", powerType, characterId));
        return 0;
    }
    const auto* config =
        ServiceController::Get<CharactersManager>()->GetCharactersConfiguration().GetCharacterConfig(characterId);
    const CharacterRarityConfig* rarity = config ? GetRarityConfig(config->Rarity) : nullptr;
    const PowerSettingsConfigBase* power = powers->GetPowerConfig(powerType);
    if (!rarity || !power) {
        return 0;
    }
    const float level = Math::Clamp<float>(characterLevel, 0.f, rarity->MaxLevel);
    const int index = std::ranges::find(config->PowerTypes, powerType) - config->PowerTypes.begin();
    // A power outside the character's list has no stretch of levels, so the level itself stands in
    // for the rank, up to the number of ranks.
    if (index == std::ssize(config->PowerTypes)) {
        VandorLogger::LogWarning(
            FormatText("Power {0} is not part of {1}'s config. Fallback to debug rank", powerType, characterId));
        return Math::RoundToInt(std::min<float>(level, power->RanksCount()));
    }
    const int upgrades = power->RanksCount() - 1;
    if (index < std::ssize(rarity->EvolutionsLevels) && level >= rarity->EvolutionsLevels[index]) {
        return upgrades;
    }
    const float gained = level - FirstLevelOf(*rarity, index);
    if (gained <= 0.f || upgrades <= 0) {
        return 0;
    }
    // With 8 level steps for 4 upgrades a rank takes 2 levels, so 4 levels gained give rank 2.
    // Past the tolerance a started rank counts in full: 3 levels give 1.5 and thus rank 2, while a
    // quotient of 2.03 stays 2.
    const float ranks = gained / (static_cast<float>(GetPowerUpgradesCount(*rarity, index)) / upgrades);
    return std::min(upgrades,
                    ranks - std::floor(ranks) < RankTolerance ? Math::FloorToInt(ranks) : Math::CeilToInt(ranks));
}

int CharactersUtils::GetPowerMaxRank(PowerType powerType) {
    const Handle<PowersConfiguration> powers = LoadedPowers();
    if (!powers) {
        VandorLogger::LogError(FormatText("GetPowerMaxRank: Manager or PowersConfig not ready ({0})", powerType));
        return 0;
    }
    const PowerSettingsConfigBase* power = powers->GetPowerConfig(powerType);
    return power ? power->RanksCount() : 0;
}

// Pairs each evolution with the power it completes and the one it opens; it is due when the first
// is maxed and the second is still at rank 0. That also holds right after the evolution, so
// standing on its level has to be ruled out first.
bool CharactersUtils::NextLevelIsEvolutionLevel(const CharacterModel& character) {
    const CharacterRarityConfig* rarity = RarityOf(character);
    const auto& powers = character.PowerModels();
    for (std::size_t index = 0; rarity && index < rarity->EvolutionsLevels.size(); ++index) {
        if (index + 1 >= powers.size() || StandsOn(character, rarity->EvolutionsLevels[index])) {
            return false;
        }
        if (powers[index]->Maxed() && powers[index + 1]->Rank() == 0) {
            return true;
        }
    }
    return false;
}

bool CharactersUtils::IsAtEvolutionLevel(const CharacterModel& character) {
    const CharacterRarityConfig* rarity = RarityOf(character);
    return rarity &&
           std::ranges::any_of(rarity->EvolutionsLevels, [&](int level) { return StandsOn(character, level); });
}

float CharactersUtils::LevelsUntilNextRank(const std::string& characterId) {
    const std::optional<Progress> progress = ProgressOf(characterId);
    if (!progress) {
        return 0.f;
    }
    const float level = progress->character.InternalLevel();
    // The open power is already the next one here, and its stretch starts at the evolution. From
    // level 9 with an evolution at 10 and 1.5 levels per rank, the formula below would give 2.5
    // instead of 1.
    if (NextLevelIsEvolutionLevel(progress->character)) {
        for (const int evolution : progress->rarity.EvolutionsLevels) {
            if (level < evolution) {
                return evolution - level;
            }
        }
    }
    // The end of the next rank less what was gained: 2 levels per rank, rank 1 and level 12 from a
    // first level of 10 leave 4 - 2 = 2.
    return progress->levelsPerRank * (progress->rank + 1) - (level - progress->firstLevel);
}

int CharactersUtils::GetUpgradeCardsRequired(const std::string& characterId) {
    const std::optional<Progress> progress = ProgressOf(characterId);
    if (!progress) {
        return 0;
    }
    // An evolution is one step from the current level. Without this case the sum would price the
    // first rank of the power that it opens.
    if (progress->levelsPerRank == 1.f || NextLevelIsEvolutionLevel(progress->character)) {
        return CardsRequirementAtLevel(progress->rarity, progress->ClampedLevel());
    }
    return PriceOfNextRank(*progress, CardsRequirementAtLevel, /*trimsLoneStep=*/true);
}

int CharactersUtils::GetUpgradeCoinsRequired(const std::string& characterId) {
    const std::optional<Progress> progress = ProgressOf(characterId);
    if (!progress) {
        return 0;
    }
    if (progress->levelsPerRank == 1.f) {
        return CoinsCostForLevelUpgrade(progress->rarity, progress->ClampedLevel());
    }
    return PriceOfNextRank(*progress, CoinsCostForLevelUpgrade, /*trimsLoneStep=*/false);
}

int CharactersUtils::GetUpgradeGemsRequired(const std::string& characterId) {
    const Handle<CharacterModel> character = FindCharacter(characterId);
    const CharacterRarityConfig* rarity = character ? RarityOf(*character) : nullptr;
    if (!rarity) {
        return 0;
    }
    return Math::RoundToInt(SinkQuantity(rarity->GemsRequiredBaseSinkId) +
                            character->InternalLevel() * SinkQuantity(rarity->GemsRequiredIncrementSinkId));
}

CharacterStepPrice CharactersUtils::CanUpgradeCharacter(const std::string& characterId,
                                                        bool ignoreCurrencyRequirement) {
    return PriceOfStep(characterId, /*isEvolution=*/false, ignoreCurrencyRequirement);
}

CharacterStepPrice CharactersUtils::CanEvolveCharacter(const std::string& characterId, bool ignoreCurrencyRequirement) {
    return PriceOfStep(characterId, /*isEvolution=*/true, ignoreCurrencyRequirement);
}

// Picks the kind of step first, so PriceOfStep does not turn it down as the wrong kind. A missing
// character ends here, which also keeps an empty id from being logged twice.
bool CharactersUtils::CanUpgradeOrEvolveCharacter(const std::string& characterId, bool ignoreCurrencyRequirement) {
    const Handle<CharacterModel> character = RequireCharacter(characterId);
    return character && PriceOfStep(characterId, NextLevelIsEvolutionLevel(*character), ignoreCurrencyRequirement);
}

// Adds the prices from the current level up to, but not including, the maximum: at 28 of 30 it
// sums levels 28 and 29. Levels under 1 count from 1, cards already held are not subtracted, and a
// missing rarity gives 0.
int CharactersUtils::GetCardsRequiredToMax(const CharacterModel& character) {
    const CharacterRarityConfig* rarity = RarityOf(character);
    int cards = 0;
    for (float level = std::max(character.InternalLevel(), 1.f); rarity && level < rarity->MaxLevel; ++level) {
        cards += CardsRequirementAtLevel(*rarity, level);
    }
    return cards;
}

bool CharactersUtils::NeedsCards(const CharacterModel& character) {
    return character.IsUnlocked() && !character.IsMaxLevel() &&
           character.CardCount() < GetCardsRequiredToMax(character);
}

} // namespace Corvel
