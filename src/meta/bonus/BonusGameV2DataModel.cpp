/*
 * Builds the prize table from JSON lists of pickups, joining each entry to a definition by id.
 * Initialize fills the inherited ramps, then adds currencies, clocks and, if enabled, power-ups;
 * TakeType guards all three passes, so a kind claimed by an earlier entry is refused to later
 * ones. Parsing goes through TryParse, which turns an unreadable text into a warning and no
 * entries, so a bad record costs its own prizes and not the whole table. CopyControlChestChances
 * reads a default-constructed configuration instead and leaves the table alone.
 */
#include "meta/bonus/BonusGameV2DataModel.h"

#include "core/logging/VandorLogger.h"
#include "engine/data/Enum.h"
#include "engine/data/JsonSerializer.h"
#include "features/FeatureManager.h"
#include "meta/bonus/config/BonusGameV2Config.h"
#include "meta/bonus/prizes/BonusGamePickupJson.h"

#include <algorithm>

namespace Corvel {

namespace {

// Each default is the separate scalar given to its ramp beside the configured list. Unlike
// CreateRamp in BonusGameDataModel, nothing here appends it to the list.
constexpr float DefaultDuration = 6.f;
constexpr float DefaultPickupsMinDistance = 4.f;
constexpr float DefaultAdditionalTime = 6.f;
constexpr int DefaultRvCount = 1;
constexpr int DefaultSpawnMethod = static_cast<int>(BonusGameSpawnMethod::TriangularGrid);
constexpr std::string_view LogPrefix = "[BonusGameV2DataModel] ";

// With T named at the call there is nothing to deduce, so an argument that merely converts to a
// vector is accepted too. The result is a copy that the ramp can own.
template <class T>
std::vector<T> Values(const std::vector<T>& values) {
    return values;
}

/// None for an empty text or null; a warning and none for one that cannot be read, which is a damaged remote record.
template <class T>
std::optional<T> TryParse(const std::string& json, std::string_view fieldName) {
    if (json.empty()) {
        return std::nullopt;
    }
    try {
        // Reading into an optional is what lets JSON null come back as none instead of as an
        // error; T itself need not know about null.
        return JsonSerializer::Deserialize<std::optional<T>>(json);
    } catch (const std::exception& error) {
        VandorLogger::LogWarning(std::string(LogPrefix) + "Failed to parse " + std::string(fieldName) +
                                 " JSON: " + error.what());
        return std::nullopt;
    }
}

// The result points into the list passed in, so it holds only while that vector lives and is not
// resized. An unknown id gives null, and the first of equal ids is found.
template <class Definition>
const Definition* FindIdIn(std::string_view id, const std::vector<Definition>& list) {
    const auto found = std::ranges::find_if(list, [id](const auto& entry) { return entry.Id() == id; });
    return found == list.end() ? nullptr : &*found;
}

template <class Definition>
const Definition* FindIn(BonusGamePrizeType type, const std::vector<Definition>& list) {
    const auto found = std::ranges::find_if(list, [type](const auto& entry) { return entry.Type() == type; });
    return found == list.end() ? nullptr : &*found;
}

} // namespace

BonusGameV2DataModel::BonusGameV2DataModel(std::vector<BonusGamePrizeDefinition> currencyDefinitions,
                                           std::vector<BonusGamePrizeDefinition> clockDefinitions,
                                           std::vector<BonusGamePowerupDefinition> powerupDefinitions)
    : _currencyDefinitions(std::move(currencyDefinitions)),
      _clockDefinitions(std::move(clockDefinitions)),
      _powerupDefinitions(std::move(powerupDefinitions)) {}

std::optional<std::vector<BonusGameCurrencyPickupJson>>
BonusGameV2DataModel::TryParseCurrencyPickups(const std::string& json, std::string_view fieldName) {
    return TryParse<std::vector<BonusGameCurrencyPickupJson>>(json, fieldName);
}

std::optional<std::vector<BonusGameClockPickupJson>>
BonusGameV2DataModel::TryParseClockPickups(const std::string& json) {
    return TryParse<std::vector<BonusGameClockPickupJson>>(json, "ClockPickupVariants");
}

std::optional<BonusGameClockPickupJson> BonusGameV2DataModel::TryParseLegacyClockPickup(const std::string& json) {
    return TryParse<BonusGameClockPickupJson>(json, "ClockPickup");
}

std::optional<std::vector<BonusGamePowerupPickupJson>>
BonusGameV2DataModel::TryParsePowerupPickups(const std::string& json) {
    return TryParse<std::vector<BonusGamePowerupPickupJson>>(json, "PowerupPickups");
}

void BonusGameV2DataModel::Initialize(const BonusGameV2Config& config) {
    _durationRamp = {Values<float>(config.BonusGameDuration), DefaultDuration};
    _distanceRamp = {Values<float>(config.BonusGamePickupsMinDistance), DefaultPickupsMinDistance};
    _additionalTimeRamp = {Values<float>(config.AdditionalTimeForRV), DefaultAdditionalTime};
    _rvCountRamp = {Values<int>(config.RvCountPerBonusGame), DefaultRvCount};
    _spawnMethodRamp = {Values<int>(config.SpawnMethod), DefaultSpawnMethod};

    const std::vector<BonusGameCurrencyPickupJson> currencies = CurrencyPickupsOf(config);
    const std::vector<BonusGameClockPickupJson> clocks = ClockPickupsOf(config);
    _prizes.clear();
    // Must be emptied together with _prizes: kinds left from an earlier Initialize would make
    // TakeType refuse their entries as duplicates, and the new table would lack them.
    _takenTypes.clear();
    for (const BonusGameCurrencyPickupJson& entry : currencies) {
        const auto* definition = FindIdIn(entry.Id, _currencyDefinitions);
        // The definition is tested first because TakeType needs its kind. An unknown id is thus
        // dropped without a log and claims nothing, while two known ids of one kind yield the
        // first prize and a warning for the second.
        if (definition && TakeType(definition->Type(), entry.Id)) {
            _prizes.push_back(MakeRef<BonusGameCurrencyPrize>(*definition, entry));
        }
    }
    for (const BonusGameClockPickupJson& entry : clocks) {
        const auto* definition = FindIdIn(entry.Id, _clockDefinitions);
        if (definition && TakeType(definition->Type(), entry.Id)) {
            _prizes.push_back(MakeRef<BonusGameClockPrize>(*definition, entry));
        }
    }
    if (config.IsPowerUpEnabled) {
        AddPowerupPrizes(config);
    }
}

std::vector<BonusGameCurrencyPickupJson> BonusGameV2DataModel::CurrencyPickupsOf(const BonusGameV2Config& config) {
    auto currencies = TryParseCurrencyPickups(config.CurrencyPickupVariants.value_or(""), "CurrencyPickupVariants");
    // Absent, null, unreadable and empty variants all lead to the older list. The choice looks at
    // the number of entries, not at their ids: one variant with an unknown id still counts, so the
    // older list is not read and no currency prize results.
    if (!currencies || currencies->empty()) {
        currencies = TryParseCurrencyPickups(config.CurrencyPickups, "CurrencyPickups");
    }
    return currencies.value_or(std::vector<BonusGameCurrencyPickupJson>{});
}

std::vector<BonusGameClockPickupJson> BonusGameV2DataModel::ClockPickupsOf(const BonusGameV2Config& config) {
    if (auto clocks = TryParseClockPickups(config.ClockPickupVariants.value_or("")); clocks && !clocks->empty()) {
        return std::move(*clocks);
    }
    // The older field holds one object, not an array, so it is parsed on its own and wrapped in a
    // list of one for Initialize to loop over.
    if (auto clock = TryParseLegacyClockPickup(config.ClockPickup)) {
        return std::vector{std::move(*clock)};
    }
    return {};
}

void BonusGameV2DataModel::AddPowerupPrizes(const BonusGameV2Config& config) {
    // Read once while the table is built; a later change of the feature shows only after the next
    // Initialize.
    const bool magnetization = FeatureManager::Configuration().PickupMagnetization.IsEnabled();
    // value_or on the temporary optional returns the list by value, and the loop keeps that value
    // alive. Looping over a reference into the optional would not be equivalent before C++23,
    // since the optional is gone once the range is set up.
    for (const BonusGamePowerupPickupJson& entry :
         TryParsePowerupPickups(config.PowerupPickups).value_or(std::vector<BonusGamePowerupPickupJson>{})) {
        const auto* definition = FindIdIn(entry.Id, _powerupDefinitions);
        // A magnet that is switched off is skipped before TakeType, so it neither claims its kind
        // nor causes a duplicate warning.
        if (!definition || (definition->Type() == BonusGamePrizeType::Magnet && !magnetization)) {
            continue;
        }
        if (TakeType(definition->Type(), entry.Id)) {
            _prizes.push_back(MakeRef<BonusGamePowerupPrize>(*definition, entry));
        }
    }
}

// Records the kind as a side effect, so call it only when a prize will be added on success; a
// claim without a prize would block later entries of that kind.
bool BonusGameV2DataModel::TakeType(BonusGamePrizeType type, const std::string& id) {
    if (std::ranges::find(_takenTypes, type) != _takenTypes.end()) {
        VandorLogger::LogWarning(std::string(LogPrefix) + "Duplicate prize Type '" + Enum::Name(type) + "' (Id '" + id +
                                 "') ignored; first-in-JSON wins.");
        return false;
    }
    _takenTypes.push_back(type);
    return true;
}

bool BonusGameV2DataModel::TryGetPowerup(BonusGamePrizeType type, Ref<BonusGamePowerupPrize>& powerup) const {
    // Reset first, so a failed search cannot leave the caller with the power-up of an earlier
    // call. Success is then judged by the reference after the cast, not by the kind having been
    // found.
    powerup.Reset();
    const auto found = std::ranges::find_if(_prizes, [type](const auto& prize) { return prize->Type() == type; });
    if (found != _prizes.end()) {
        powerup = found->As<BonusGamePowerupPrize>();
    }
    return static_cast<bool>(powerup);
}

// Currencies are searched before clocks and win if both hold the kind. Power-up definitions are
// not searched, so the inherited TryGetPrizePrefab answers false for a kind that only they hold.
const BonusGamePrizeDefinition* BonusGameV2DataModel::FindDefinition(BonusGamePrizeType type) const {
    if (const auto* currency = FindIn(type, _currencyDefinitions)) {
        return currency;
    }
    return FindIn(type, _clockDefinitions);
}

const BonusGamePrizeDefinition* BonusGameV2DataModel::FindDefinitionById(std::string_view id) const {
    // Keeps an entry without an id from matching a definition whose own id is empty.
    if (id.empty()) {
        return nullptr;
    }
    if (const auto* currency = FindIdIn(id, _currencyDefinitions)) {
        return currency;
    }
    return FindIdIn(id, _clockDefinitions);
}

void BonusGameV2DataModel::CopyControlChestChances(int matchCount,
                                                   std::map<BonusGamePrizeType, float>& destination) const {
    destination.clear();
    const BonusGameV2Config defaults;
    for (const BonusGameCurrencyPickupJson& entry : TryParseCurrencyPickups(defaults.CurrencyPickups, "CurrencyPickups")
                                                        .value_or(std::vector<BonusGameCurrencyPickupJson>{})) {
        const BonusGamePrizeDefinition* definition = FindDefinitionById(entry.Id);
        // The id has to be resolved to learn whether the entry is a chest, so chests without a
        // definition get no key; the map may hold fewer than five.
        if (definition && BonusGamePrizeTypes::IsChest(definition->Type())) {
            destination[definition->Type()] = MatchRamp<float>(entry.SpawnChance, 0.f).Evaluate(matchCount);
        }
    }
}

} // namespace Corvel
