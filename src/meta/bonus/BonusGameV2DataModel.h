#pragma once

#include "meta/bonus/IBonusGameDataModel.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

struct BonusGameClockPickupJson;
struct BonusGameCurrencyPickupJson;
struct BonusGamePowerupPickupJson;
struct BonusGameV2Config;

/// The prize table of the list configuration: any number of pickups, matched to the shipped definitions by id, at
/// most one prize of each kind.
class BonusGameV2DataModel final : public IBonusGameDataModel {
public:
    BonusGameV2DataModel(std::vector<BonusGamePrizeDefinition> currencyDefinitions,
                         std::vector<BonusGamePrizeDefinition> clockDefinitions,
                         std::vector<BonusGamePowerupDefinition> powerupDefinitions);

    void Initialize(const BonusGameV2Config& config);

    Ref<BonusGamePrize> GetPrize(BonusGamePrizeType type) const override {
        return IBonusGameDataModel::GetPrize(type, "[BonusGameV2DataModel]");
    }
    bool TryGetPowerup(BonusGamePrizeType type, Ref<BonusGamePowerupPrize>& powerup) const;
    void CopyControlChestChances(int matchCount, std::map<BonusGamePrizeType, float>& destination) const override;

    const BonusGamePrizeDefinition* FindDefinitionById(std::string_view id) const;

    // Each answers none for an empty text or JSON null, and logs a text that cannot be read.
    static std::optional<std::vector<BonusGameCurrencyPickupJson>> TryParseCurrencyPickups(const std::string& json,
                                                                                           std::string_view fieldName);
    static std::optional<std::vector<BonusGameClockPickupJson>> TryParseClockPickups(const std::string& json);
    static std::optional<BonusGameClockPickupJson> TryParseLegacyClockPickup(const std::string& json);
    static std::optional<std::vector<BonusGamePowerupPickupJson>> TryParsePowerupPickups(const std::string& json);

private:
    const BonusGamePrizeDefinition* FindDefinition(BonusGamePrizeType type) const override;
    /// The variants' list, or the older single list where the variants give none.
    static std::vector<BonusGameCurrencyPickupJson> CurrencyPickupsOf(const BonusGameV2Config& config);
    /// The variants' list, or the older single clock where the variants give none.
    static std::vector<BonusGameClockPickupJson> ClockPickupsOf(const BonusGameV2Config& config);
    /// The magnet only while pickups may be drawn in.
    void AddPowerupPrizes(const BonusGameV2Config& config);
    /// Takes the kind, or logs that it is taken.
    bool TakeType(BonusGamePrizeType type, const std::string& id);

    std::vector<BonusGamePrizeDefinition> _currencyDefinitions;
    std::vector<BonusGamePrizeDefinition> _clockDefinitions;
    std::vector<BonusGamePowerupDefinition> _powerupDefinitions;
    std::vector<BonusGamePrizeType> _takenTypes;
};

} // namespace Corvel
