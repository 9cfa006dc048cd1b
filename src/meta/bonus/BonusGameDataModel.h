#pragma once

#include "engine/data/Fields.h"
#include "meta/bonus/IBonusGameDataModel.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvel {

struct BonusGameConfig;

/// The per-game lists of the older configuration, each preceding the flat value of its field.
struct BonusGameCustomizationByMatchData {
    BonusGameCustomizationByMatchData() = default;
    /// Every field is absent for an empty text; one that is not JSON throws.
    explicit BonusGameCustomizationByMatchData(const std::string& json);

    std::optional<std::vector<float>> BonusGameDuration;
    std::optional<std::vector<float>> BonusGamePickupsMinDistance;
    std::optional<std::vector<float>> BonusGameAddedTime;
    std::optional<std::vector<float>> ClockSpawnChance;
    std::optional<std::vector<int>> MaxClockInBonusGame;
    std::optional<std::vector<float>> AdditionalTimeForRV;
    std::optional<std::vector<float>> Tap01SpawnChance;
    std::optional<std::vector<int>> MaxTap01;
    std::optional<std::vector<float>> Tap02SpawnChance;
    std::optional<std::vector<int>> MaxTap02;
    std::optional<std::vector<float>> TapCP01SpawnChance;
    std::optional<std::vector<int>> MaxTapCP01;
    std::optional<std::vector<float>> TapCP02SpawnChance;
    std::optional<std::vector<int>> MaxTapCP02;
    std::optional<std::vector<float>> TapCP03SpawnChance;
    std::optional<std::vector<int>> MaxTapCP03;
    std::optional<std::vector<float>> TapCP04SpawnChance;
    std::optional<std::vector<int>> MaxTapCP04;
    std::optional<std::vector<float>> TapCP05SpawnChance;
    std::optional<std::vector<int>> MaxTapCP05;

    CORVEL_FIELDS(BonusGameDuration, BonusGamePickupsMinDistance, BonusGameAddedTime, ClockSpawnChance,
                  MaxClockInBonusGame, AdditionalTimeForRV, Tap01SpawnChance, MaxTap01, Tap02SpawnChance, MaxTap02,
                  TapCP01SpawnChance, MaxTapCP01, TapCP02SpawnChance, MaxTapCP02, TapCP03SpawnChance, MaxTapCP03,
                  TapCP04SpawnChance, MaxTapCP04, TapCP05SpawnChance, MaxTapCP05)
};

/// The prize table of the older configuration: fixed slots for coins, gems, five chests and a clock.
class BonusGameDataModel final : public IBonusGameDataModel {
public:
    explicit BonusGameDataModel(std::vector<BonusGamePrizeDefinition> spawnees) : _spawnees(std::move(spawnees)) {}

    /// Throws when the customisation text is not JSON.
    void Initialize(const BonusGameConfig& config);

    Ref<BonusGamePrize> GetPrize(BonusGamePrizeType type) const override {
        return IBonusGameDataModel::GetPrize(type, "[BonusGameDataModel]");
    }
    void CopyControlChestChances(int matchCount, std::map<BonusGamePrizeType, float>& destination) const override;

    /// The customisation values, then the flat one; none without a customisation.
    template <class T>
    static MatchRamp<T> CreateRamp(T scalar, const std::optional<std::vector<T>>& customization) {
        if (!customization || customization->empty()) {
            return {{}, scalar};
        }
        std::vector<T> values = *customization;
        values.push_back(scalar);
        return {std::move(values), scalar};
    }

private:
    const BonusGamePrizeDefinition* FindDefinition(BonusGamePrizeType type) const override;
    void AddCurrencyPrize(BonusGamePrizeType type, const std::string& tapId, float scalarSpawnChance,
                          const std::optional<std::vector<float>>& customizationSpawnChance, int scalarMaxCount,
                          const std::optional<std::vector<int>>& customizationMaxCount);

    std::vector<BonusGamePrizeDefinition> _spawnees;
};

} // namespace Corvel
