/*
 * Keeps one entry of settings per tower type, starting from built-in values that Initialize can
 * override from JSON. GetTowersPrefabs filters the entries by conquered countries each time it is
 * called, so a caller that stores the list must ask again when progress or settings change.
 */
#include "gameplay/arena/towers/TowersConfiguration.h"

#include "core/logging/VandorLogger.h"
#include "engine/data/Enum.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/OrderedMap.h"
#include "gameplay/arena/towers/Tower.h"
#include "meta/world/WorldDataModel.h"

#include <fmt/format.h>

namespace Corvel {

// Values are countries required, radius and duration. With two countries conquered, ColorPumpTower
// and FreezeTower are offered, and FireTower waits for a third.
TowersConfiguration::TowersConfiguration()
    : _towerSettings{{TowerType::ColorPumpTower, {0, 10.f, 1.5f}, ColorPumpTower::Build},
                     {TowerType::FreezeTower, {1, 10.f, 3.f}, FreezeTower::Build},
                     {TowerType::FireTower, {3, 10.f, 2.f}, FireTower::Build}} {}

int TowersConfiguration::CountiesCompleted() {
    return WorldDataModel().TotalCountriesConqueredCount();
}

void TowersConfiguration::Initialize(std::string_view json) {
    if (json.empty()) {
        return;
    }
    try {
        // The whole text is parsed before the first entry is applied, so malformed JSON changes
        // nothing, while an unknown name stops the loop with earlier entries already in place.
        for (const auto& [name, data] : JsonSerializer::Deserialize<OrderedMap<std::string, TowerSettingData>>(json)) {
            const auto type = Enum::TryParse<TowerType>(name);
            if (!type) {
                throw std::invalid_argument(fmt::format("'{}' is no type of tower", name));
            }
            if (const auto found = std::ranges::find(_towerSettings, *type, &TowerSettings::Type);
                found != _towerSettings.end()) {
                // Replaces all three values, not just those that differ.
                found->Data = data;
            }
        }
    } catch (const std::exception& failure) {
        VandorLogger::LogError(fmt::format("Failed to parse Towers Settings JSON: {}", failure.what()));
    }
}

const TowerSettings* TowersConfiguration::GetTowerSettings(TowerType towerType) const {
    const auto found = std::ranges::find(_towerSettings, towerType, &TowerSettings::Type);
    if (found == _towerSettings.end()) {
        VandorLogger::LogError(fmt::format("Tower settings not found for {}", Enum::Name(towerType)));
        return nullptr;
    }
    // Points into the vector, so later overrides show through it.
    return &*found;
}

std::vector<Template<Spawnable>> TowersConfiguration::GetTowersPrefabs() const {
    const int completed = CountiesCompleted();
    std::vector<Template<Spawnable>> earned;
    for (const TowerSettings& settings : _towerSettings) {
        if (settings.Data.CountiesCompletedRequired <= completed) {
            earned.push_back(settings.TowerSpawnable);
        }
    }
    if (earned.empty()) {
        VandorLogger::LogError(fmt::format("Tower prefab not found for {} counties completed", completed));
    }
    return earned;
}

void TowersConfiguration::DebugShowOnlyTower(TowerType towerType) {
    // The other types get a threshold of 99 countries, and the chosen one is open from the start.
    constexpr int OutOfReach = 99;
    for (TowerSettings& settings : _towerSettings) {
        settings.Data.CountiesCompletedRequired = settings.Type == towerType ? 0 : OutOfReach;
    }
}

} // namespace Corvel
