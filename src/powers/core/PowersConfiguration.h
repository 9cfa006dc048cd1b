#pragma once

#include "characters/CharactersUtils.h"

#include <map>
#include <memory>

namespace Corvel {

/// One rank of a power.
struct PowerSettingsBase {
    virtual ~PowerSettingsBase() = default;
    virtual std::string UpgradableParameterValue() const { return {}; }

    PowerUpgradeUnits PowerUpgradeUnit = PowerUpgradeUnits::None;
};

/// Every rank of a power.
struct PowerSettingsConfigBase {
    int RanksCount() const { return static_cast<int>(Ranks.size()); }

    std::vector<std::shared_ptr<PowerSettingsBase>> Ranks;
};

struct PowerViewConfigBase {
    virtual ~PowerViewConfigBase() = default;

    /// The sprite of the power's card and gauge.
    std::string Icon;
    std::string Name;
    std::string Description;
    PowerUpgradeUnits PowerUpgradeUnit = PowerUpgradeUnits::None;
};

/// The settings and the views of the powers.
// TODO(powers/core): the powers themselves, their views, the remote text and the logs of what is missing
class PowersConfiguration final : public Object {
public:
    static constexpr const char* AssetKey = "PowersConfiguration";

    void RebuildPowerConfigs() {}
    void InitializeFromJson(std::string_view) {}

    const PowerSettingsConfigBase* GetPowerConfig(PowerType type) const {
        const auto found = PowerSettingsConfigs.find(type);
        return found == PowerSettingsConfigs.end() ? nullptr : &found->second;
    }

    const PowerSettingsBase* GetSettings(PowerType type, int rank) const {
        const PowerSettingsConfigBase* config = GetPowerConfig(type);
        return config ? config->Ranks.at(Math::Clamp(rank, 0, config->RanksCount() - 1)).get() : nullptr;
    }

    const PowerViewConfigBase* GetView(PowerType) const { return nullptr; }

    std::map<PowerType, PowerSettingsConfigBase> PowerSettingsConfigs;
};

} // namespace Corvel
