#pragma once

#include "engine/data/JsonSerializer.h"
#include "powers/core/PowersConfiguration.h"
#include "powers/core/PowersFactory.h"

#include <memory>

namespace Corvel {

/// One entry of the powers configuration: the type, its view and its ranks.
template <class TSettings, class TViewConfig>
class PowerConfig final : public IPowerConfig,
                          public std::enable_shared_from_this<PowerConfig<TSettings, TViewConfig>> {
public:
    PowerType Type = PowerType::None;
    TViewConfig ViewConfig;
    PowerSettingsConfig<TSettings> Settings;

    CORVEL_FIELDS(Type, ViewConfig, Settings)

    PowerType GetType() const override { return Type; }

    /// Adds the ranks and the view under the type, unless that type has them already.
    void Register() override {
        const auto self = this->shared_from_this();
        PowersConfiguration::AddPowerSettingsConfig(Type, std::shared_ptr<PowerSettingsConfigBase>(self, &Settings));
        PowersConfiguration::AddPowerViewConfig(Type, std::shared_ptr<const PowerViewConfigBase>(self, &ViewConfig));
    }

    /// Reads in place: lists are appended to, and a rank's absent fields keep the settings class's defaults.
    void Populate(const Json& json, bool rejectUnknownKeys) override {
        JsonSerializer::Populate(json, *this, {.RejectUnknownKeys = rejectUnknownKeys});
    }
};

/// Makes `TPower` buildable as `type` and lets the powers configuration read that type's entry. `TPower` derives from
/// `TypedPowerBase<TSettings, TViewConfig>`. Call it from the catalogue of powers, once for each type.
template <class TPower>
void RegisterPowerType(PowerType type) {
    using Settings = typename TPower::SettingsType;
    using View = typename TPower::ViewConfigType;
    PowersFactory::AddFactory(
        type,
        [](std::shared_ptr<const PowerSettingsBase> settings,
           std::shared_ptr<const PowerViewConfigBase> viewConfig) -> Ref<PowerBase> {
            return TPower::template CreateInstance<TPower>(std::move(settings), std::move(viewConfig));
        },
        [](PowerType entryType) -> std::shared_ptr<IPowerConfig> {
            auto entry = std::make_shared<PowerConfig<Settings, View>>();
            entry->Type = entryType;
            return entry;
        });
}

} // namespace Corvel
