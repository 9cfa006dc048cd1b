#include "powers/core/PowersFactory.h"

#include "characters/CharactersManager.h"
#include "core/services/ServiceController.h"
#include "engine/data/Enum.h"
#include "engine/runtime/Log.h"
#include "powers/core/PowerBase.h"
#include "powers/core/PowersConfiguration.h"

#include <fmt/format.h>

#include <map>

namespace Corvel {

namespace {

struct FactoryRow {
    PowerFactory Create = nullptr;
    PowerConfigMaker MakeConfig = nullptr;
};

/// The constructors of the power classes by type. It is a table of code, filled once at start-up, and outlives
/// restarts of the game.
std::map<PowerType, FactoryRow>& Factories() {
    static std::map<PowerType, FactoryRow> factories;
    return factories;
}

bool IsKnownType(PowerType type) {
    const int value = static_cast<int>(type);
    return value >= static_cast<int>(PowerType::CoinDrop) && value <= static_cast<int>(PowerType::Inferno);
}

bool IsConfigurationLoaded() {
    const auto manager = ServiceController::TryGet<CharactersManager>();
    return manager && manager->IsPowersConfigurationLoaded() && manager->GetPowersConfiguration();
}

} // namespace

void PowersFactory::AddFactory(PowerType type, PowerFactory factory, PowerConfigMaker configMaker) {
    Factories()[type] = {factory, configMaker};
}

bool PowersFactory::HasFactory(PowerType type) {
    const auto found = Factories().find(type);
    return found != Factories().end() && found->second.Create;
}

std::shared_ptr<IPowerConfig> PowersFactory::MakeConfigEntry(PowerType type) {
    const auto found = Factories().find(type);
    return found == Factories().end() || !found->second.MakeConfig ? nullptr : found->second.MakeConfig(type);
}

Ref<PowerBase> PowersFactory::CreatePower(PowerType powerType, int powerRank) {
    const std::string name = Enum::Name(powerType);
    // Every type but None has a row; those whose class is not registered have no configuration either, and are
    // refused below for the want of it.
    if (!IsKnownType(powerType)) {
        Log::Error(fmt::format("PowersFactory: No factory found for power type {}", name));
        return nullptr;
    }
    if (!IsConfigurationLoaded()) {
        Log::Error(fmt::format("PowersFactory: Manager or Powers not loaded ({})", name));
        return nullptr;
    }
    const Handle<PowersConfiguration> configuration =
        ServiceController::Get<CharactersManager>()->GetPowersConfiguration();
    const PowerSettingsBase* settings = configuration->GetSettings(powerType, powerRank);
    const PowerViewConfigBase* view = configuration->GetView(powerType);
    if (!settings || !view) {
        Log::Error(fmt::format("PowersFactory: missing settings or view for {}", name));
        return nullptr;
    }
    if (!HasFactory(powerType)) {
        // Configured, but this build has no class for it: the character plays without that power.
        Log::Warning(fmt::format("PowersFactory: No factory found for power type {}", name));
        return nullptr;
    }
    return Factories()[powerType].Create(PowersConfiguration::FindSettings(powerType, powerRank),
                                         PowersConfiguration::FindView(powerType));
}

} // namespace Corvel
