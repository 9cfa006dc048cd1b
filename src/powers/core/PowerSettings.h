#pragma once

#include "characters/CharactersUtils.h"
#include "engine/data/Fields.h"
#include "powers/core/PowerType.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvel {

/// One rank of one power: the numbers that grow as the character is upgraded. Every power built at that rank shares
/// the record, and only reads it.
struct PowerSettingsBase {
    virtual ~PowerSettingsBase() = default;

    /// The one number that grows with the rank, as the character screens show it.
    virtual std::string UpgradableParameterValue() const { return {}; }
    /// None leaves the unit to the power's view configuration.
    virtual PowerUpgradeUnits PowerUpgradeUnit() const { return PowerUpgradeUnits::None; }

    CORVEL_FIELDS()

protected:
    /// Rounded to one decimal, halves to even, and shown without a trailing zero: how most powers show their number.
    static std::string OneDecimal(float value);
};

/// How a power looks and is named, one for each power type.
struct PowerViewConfigBase {
    virtual ~PowerViewConfigBase() = default;

    /// Used where the texts of the power are missing.
    std::string Name;
    std::string Description;
    PowerUpgradeUnits PowerUpgradeUnit = PowerUpgradeUnits::None;
    /// The sprite of the power's card and gauge.
    std::string Icon;
    /// Paints a small circle of the owner's colour under it at each activation.
    bool SafetyCircleOnActivate = false;
    float SafetyCircleRadius = 1.f;

    CORVEL_FIELDS(Name, Description, PowerUpgradeUnit, Icon, SafetyCircleOnActivate, SafetyCircleRadius)
};

/// Every rank of one power.
class PowerSettingsConfigBase {
public:
    virtual ~PowerSettingsConfigBase() = default;

    virtual int RanksCount() const = 0;
    int UpgradesCount() const { return RanksCount() - 1; }
    /// Clamped into the ranks there are; null when there are none.
    virtual std::shared_ptr<const PowerSettingsBase> GetRankSettings(int index) const = 0;
    virtual void ClearRanks() = 0;
};

/// The ranks of a power whose settings are a `TSettings`, the base rank first.
template <class TSettings>
class PowerSettingsConfig final : public PowerSettingsConfigBase {
public:
    int RanksCount() const override { return static_cast<int>(Ranks.size()); }

    std::shared_ptr<const PowerSettingsBase> GetRankSettings(int index) const override {
        if (Ranks.empty()) {
            return nullptr;
        }
        const int last = RanksCount() - 1;
        return Ranks[static_cast<std::size_t>(index < 0 ? 0 : index > last ? last : index)];
    }

    void ClearRanks() override { Ranks.clear(); }

    std::vector<std::shared_ptr<TSettings>> Ranks;

    CORVEL_FIELDS(Ranks)
};

} // namespace Corvel
