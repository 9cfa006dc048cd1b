/*
 * Builds the prize list and the per-game ramps from a flat configuration, whose customisation text
 * can add a list of values to many of its fields. Initialize parses that text once, fills the
 * inherited ramps and then rebuilds the inherited prize list; the base class lookups read both, so
 * it has to run before them. A prize is made where the constructor was given a definition of its
 * kind. CopyControlChestChances uses none of that state and works from a default-constructed
 * configuration.
 */
#include "meta/bonus/BonusGameDataModel.h"

#include "engine/data/JsonSerializer.h"
#include "meta/bonus/config/BonusGameConfig.h"

#include <algorithm>

namespace Corvel {

BonusGameCustomizationByMatchData::BonusGameCustomizationByMatchData(const std::string& json) {
    // An empty string is not valid JSON, so parsing it would fail; skipping it leaves the
    // optionals empty, and CreateRamp then uses the flat values alone.
    if (!json.empty()) {
        JsonSerializer::Populate(Json::Parse(json), *this);
    }
}

namespace {

// Holds pointers to members, not values, so one loop can read a chest's fields from whichever
// configuration object it is given: the caller's in Initialize, the built-in one in
// CopyControlChestChances.
struct ChestSlot {
    BonusGamePrizeType Type;
    const std::string BonusGameConfig::* TapId;
    float BonusGameConfig::* Chance;
    int BonusGameConfig::* MaxCount;
    std::optional<std::vector<float>> BonusGameCustomizationByMatchData::* CustomChance;
    std::optional<std::vector<int>> BonusGameCustomizationByMatchData::* CustomMaxCount;
};

const std::vector<ChestSlot>& ChestSlots() {
    using C = BonusGameConfig;
    using M = BonusGameCustomizationByMatchData;
    // The matching fields of different chests have the same types, so a row that mixes two chests
    // still compiles. Row order is also the order in which chests enter the prize list.
    static const std::vector<ChestSlot> slots{
        {BonusGamePrizeType::CP_Common, &C::TapCP01, &C::TapCP01SpawnChance, &C::MaxTapCP01, &M::TapCP01SpawnChance,
         &M::MaxTapCP01},
        {BonusGamePrizeType::CP_Rare, &C::TapCP02, &C::TapCP02SpawnChance, &C::MaxTapCP02, &M::TapCP02SpawnChance,
         &M::MaxTapCP02},
        {BonusGamePrizeType::CP_Epic, &C::TapCP03, &C::TapCP03SpawnChance, &C::MaxTapCP03, &M::TapCP03SpawnChance,
         &M::MaxTapCP03},
        {BonusGamePrizeType::CP_Legendary, &C::TapCP04, &C::TapCP04SpawnChance, &C::MaxTapCP04, &M::TapCP04SpawnChance,
         &M::MaxTapCP04},
        {BonusGamePrizeType::CP_Classic, &C::TapCP05, &C::TapCP05SpawnChance, &C::MaxTapCP05, &M::TapCP05SpawnChance,
         &M::MaxTapCP05},
    };
    return slots;
}

} // namespace

void BonusGameDataModel::Initialize(const BonusGameConfig& config) {
    // Parsed before a member is touched: a text that is not JSON throws here and leaves the
    // earlier ramps and prizes as they were.
    const BonusGameCustomizationByMatchData custom(config.CustomizationByMatchCountJson);
    // With a list of 8 and 7 and a flat value of 6, CreateRamp passes on 8, 7, 6 and gives 6 as
    // the separate scalar too.
    _durationRamp = CreateRamp(config.BonusGameDuration, custom.BonusGameDuration);
    _distanceRamp = CreateRamp(config.BonusGamePickupsMinDistance, custom.BonusGamePickupsMinDistance);
    _additionalTimeRamp = CreateRamp(config.AdditionalTimeForRV, custom.AdditionalTimeForRV);
    // The customisation data has no list for this field or the next, so both ramps carry the flat
    // value alone.
    _rvCountRamp = {{}, config.RvCountPerBonusGame};
    _spawnMethodRamp = {{}, config.SpawnMethod};

    // Clearing lets Initialize run again without doubling the list. The order of the additions
    // matters: GetPrize answers the front entry for a kind it cannot find, which is Coins whenever
    // that definition exists.
    _prizes.clear();
    AddCurrencyPrize(BonusGamePrizeType::Coins, config.Tap01, config.Tap01SpawnChance, custom.Tap01SpawnChance,
                     config.MaxTap01, custom.MaxTap01);
    AddCurrencyPrize(BonusGamePrizeType::Gems, config.Tap02, config.Tap02SpawnChance, custom.Tap02SpawnChance,
                     config.MaxTap02, custom.MaxTap02);
    for (const ChestSlot& slot : ChestSlots()) {
        AddCurrencyPrize(slot.Type, config.*slot.TapId, config.*slot.Chance, custom.*slot.CustomChance,
                         config.*slot.MaxCount, custom.*slot.CustomMaxCount);
    }
    // The clock carries a third ramp, for the time it adds, which AddCurrencyPrize has no
    // parameter for.
    if (const BonusGamePrizeDefinition* clock = FindDefinition(BonusGamePrizeType::Clock)) {
        _prizes.push_back(
            MakeRef<BonusGameClockPrize>(*clock, CreateRamp(config.ClockSpawnChance, custom.ClockSpawnChance),
                                         CreateRamp(config.MaxClockInBonusGame, custom.MaxClockInBonusGame),
                                         CreateRamp(config.BonusGameAddedTime, custom.BonusGameAddedTime)));
    }
}

void BonusGameDataModel::AddCurrencyPrize(BonusGamePrizeType type, const std::string& tapId, float scalarSpawnChance,
                                          const std::optional<std::vector<float>>& customizationSpawnChance,
                                          int scalarMaxCount,
                                          const std::optional<std::vector<int>>& customizationMaxCount) {
    const BonusGamePrizeDefinition* definition = FindDefinition(type);
    if (!definition) {
        return;
    }
    _prizes.push_back(MakeRef<BonusGameCurrencyPrize>(
        *definition, CreateRamp(scalarSpawnChance, customizationSpawnChance),
        CreateRamp(scalarMaxCount, customizationMaxCount), MatchRamp<std::string>({}, tapId)));
}

// The result points into _spawnees, so it must not outlive the model; where two entries share a
// kind, the first is found.
const BonusGamePrizeDefinition* BonusGameDataModel::FindDefinition(BonusGamePrizeType type) const {
    const auto found = std::ranges::find_if(_spawnees, [type](const auto& entry) { return entry.Type() == type; });
    return found == _spawnees.end() ? nullptr : &*found;
}

void BonusGameDataModel::CopyControlChestChances(int matchCount,
                                                 std::map<BonusGamePrizeType, float>& destination) const {
    destination.clear();
    const BonusGameConfig defaults;
    const BonusGameCustomizationByMatchData custom(defaults.CustomizationByMatchCountJson);
    for (const ChestSlot& slot : ChestSlots()) {
        // Each slot gets a key here, even a chest without a definition, for which Initialize would
        // make no prize.
        destination[slot.Type] = CreateRamp(defaults.*slot.Chance, custom.*slot.CustomChance).Evaluate(matchCount);
    }
}

} // namespace Corvel
