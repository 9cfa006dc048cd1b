/*
 * Reads one JSON file per power into entries and publishes their ranks and views in registries
 * shared by the whole process. Entries are loaded first and registered afterwards; the static
 * lookups then read the registries, not the entries. The registered pointers lead into the entries
 * themselves, so changing an entry in place changes what lookups return. Remote text is laid over
 * the same entries by `InitializeFromJson`.
 */
#include "powers/core/PowersConfiguration.h"

#include "engine/data/Enum.h"
#include "engine/data/JsonMapping.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "powers/core/PowerConfig.h"
#include "powers/core/PowersFactory.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {

namespace {

/// The entries of the asset, in its order.
constexpr std::pair<std::string_view, PowerType> Entries[] = {
    {"PaintMines", PowerType::PaintMines},
    {"PaintCircle", PowerType::PaintCircle},
    {"PaintCone", PowerType::PaintCone},
    {"PaintBowling", PowerType::PaintBowling},
    {"TrailPulse", PowerType::TrailPulse},
    {"MuddyTerrain", PowerType::MuddyTerrain},
    {"Sprinter", PowerType::Sprinter},
    {"InstantDash", PowerType::InstantDash},
    {"FasterInPaintedTerritory", PowerType::FasterInPaintedTerritory},
    {"FasterInNeutralTerritory", PowerType::FasterInNeutralTerritory},
    {"TerritoryViscosity", PowerType::TerritoryViscosity},
    {"ShieldedArea", PowerType::ShieldedArea},
    {"ShockField", PowerType::ShockField},
    {"RockTail", PowerType::RockTail},
    {"ShockWave", PowerType::ShockWave},
    {"BetterVision", PowerType::BetterVision},
    {"MiniMapRadar", PowerType::MiniMapRadar},
};

struct Registries {
    std::map<PowerType, std::shared_ptr<PowerSettingsConfigBase>> settings;
    std::map<PowerType, std::shared_ptr<const PowerViewConfigBase>> views;
    bool resetsAtShutdown = false;
};

// The first use, and the first after a shutdown, books the clean-up. The flag is still set while
// the clean-up calls back into this function, so it does not book itself again; it is cleared
// last.
Registries& Registry() {
    static Registries registries;
    if (!registries.resetsAtShutdown) {
        registries.resetsAtShutdown = true;
        Engine::AtShutdown([] {
            PowersConfiguration::ResetPowerConfigs();
            Registry().resetsAtShutdown = false;
        });
    }
    return registries;
}

/// The entry of a type whose power class is not built in: its view and the number of its ranks, for the character
/// screens. The factory refuses to build it.
std::shared_ptr<IPowerConfig> MakeUnbuiltEntry(PowerType type) {
    auto entry = std::make_shared<PowerConfig<PowerSettingsBase, PowerViewConfigBase>>();
    entry->Type = type;
    return entry;
}

} // namespace

Ref<PowersConfiguration> PowersConfiguration::LoadShipped() {
    const auto configuration = MakeRef<PowersConfiguration>();
    for (const auto& [name, type] : Entries) {
        configuration->LoadEntry(name, type);
    }
    configuration->RegisterPowerConfigs();
    return configuration;
}

bool PowersConfiguration::LoadEntry(std::string_view name, PowerType type) {
    const std::string path = fmt::format("config/powers/{}.json", name);
    std::shared_ptr<IPowerConfig> entry = PowersFactory::MakeConfigEntry(type);
    const bool isBuilt = entry != nullptr;
    if (!isBuilt) {
        entry = MakeUnbuiltEntry(type);
    }
    try {
        // An unbuilt entry knows only the base fields, so the fields of its real settings class
        // would be refused if unknown keys were rejected.
        entry->Populate(JsonMapping::ParseAsset(path), /*rejectUnknownKeys=*/isBuilt);
    } catch (const std::exception& error) {
        Log::Error(fmt::format("{}: {}", path, error.what()));
        // A shipped power that cannot be read leaves its players without it: the installation is damaged.
        if (const auto* damage = dynamic_cast<const DamagedInstall*>(&error)) {
            Application::EndForDamagedInstall(damage->File());
        }
        return false;
    }
    // Reached only after a successful read, so a half-filled entry is never kept and `HasEntry`
    // stays false for a failed type.
    AddEntry(name, std::move(entry));
    return true;
}

void PowersConfiguration::AddUncarriedEntries() {
    for (int value = static_cast<int>(PowerType::CoinDrop); value <= static_cast<int>(PowerType::Inferno); ++value) {
        const auto type = static_cast<PowerType>(value);
        if (!HasEntry(type)) {
            LoadEntry(Enum::Name(type), type);
        }
    }
    // Types registered earlier keep their registration; only the new ones are added.
    RegisterPowerConfigs();
}

bool PowersConfiguration::HasEntry(PowerType type) const {
    // Compares the entry's own type, which its JSON may set, and not the name it was loaded under.
    return std::ranges::any_of(_entries, [type](const Entry& entry) { return entry.Config->GetType() == type; });
}

void PowersConfiguration::ResetPowerConfigs() {
    Registry().settings.clear();
    Registry().views.clear();
}

void PowersConfiguration::AddPowerSettingsConfig(PowerType type, std::shared_ptr<PowerSettingsConfigBase> config) {
    // The first registration of a type wins. Replacing one takes a reset first, as
    // `RebuildPowerConfigs` does.
    Registry().settings.try_emplace(type, std::move(config));
}

void PowersConfiguration::AddPowerViewConfig(PowerType type, std::shared_ptr<const PowerViewConfigBase> view) {
    Registry().views.try_emplace(type, std::move(view));
}

std::shared_ptr<const PowerSettingsBase> PowersConfiguration::FindSettings(PowerType type, int rank) {
    const auto found = Registry().settings.find(type);
    // A rank out of range is clamped: with 5 ranks, -1 gives the first and 9 the last. Null means
    // an unknown type or an empty rank list, and nothing is logged.
    return found == Registry().settings.end() ? nullptr : found->second->GetRankSettings(rank);
}

std::shared_ptr<const PowerViewConfigBase> PowersConfiguration::FindView(PowerType type) {
    const auto found = Registry().views.find(type);
    return found == Registry().views.end() ? nullptr : found->second;
}

void PowersConfiguration::RebuildPowerConfigs() {
    ResetPowerConfigs();
    RegisterPowerConfigs();
}

void PowersConfiguration::RegisterPowerConfigs() {
    for (const Entry& entry : _entries) {
        entry.Config->Register();
    }
}

void PowersConfiguration::InitializeFromJson(std::string_view json) {
    // An unreadable text changes nothing: every power keeps the ranks it ships with.
    Json document;
    try {
        document = Json::Parse(json);
    } catch (const std::exception& error) {
        Log::Error(fmt::format("PowersConfiguration: the remote powers text is unreadable: {}", error.what()));
        return;
    }
    // Makes the registries point at this object's entries, so that the clearing below empties
    // their lists and not those of another configuration.
    RebuildPowerConfigs();
    for (auto& [type, config] : Registry().settings) {
        // Populating appends to lists: without this, 5 shipped ranks and 5 remote ones would make
        // 10, and rank 0 would still be the shipped one. Powers already built share ownership of
        // their record and keep it.
        config->ClearRanks();
    }
    try {
        for (const Entry& entry : _entries) {
            if (const Json* value = document.Find(entry.Name)) {
                entry.Config->Populate(*value, /*rejectUnknownKeys=*/false);
            }
        }
    } catch (const std::exception& error) {
        Log::Error(fmt::format("PowersConfiguration: the remote powers text is unreadable: {}", error.what()));
    }
    // The text can set an entry's type, so the registry keys are worked out afresh.
    RebuildPowerConfigs();
}

const PowerSettingsConfigBase* PowersConfiguration::GetPowerConfig(PowerType type) const {
    const auto found = Registry().settings.find(type);
    if (found == Registry().settings.end()) {
        Log::Error(fmt::format("Config for {} not found", Enum::Name(type)));
        return nullptr;
    }
    return found->second.get();
}

const PowerSettingsBase* PowersConfiguration::GetSettings(PowerType type, int rank) const {
    const auto found = Registry().settings.find(type);
    if (found == Registry().settings.end()) {
        Log::Error(fmt::format("Settings for {} not found", Enum::Name(type)));
        return nullptr;
    }
    // The raw pointer is kept alive by the rank list, not by the caller, so don't hold it across
    // `InitializeFromJson`. `FindSettings` returns shared ownership instead.
    return found->second->GetRankSettings(rank).get();
}

const PowerViewConfigBase* PowersConfiguration::GetView(PowerType type) const {
    const auto found = Registry().views.find(type);
    if (found == Registry().views.end()) {
        Log::Error(fmt::format("View for {} not found", Enum::Name(type)));
        return nullptr;
    }
    return found->second.get();
}

std::span<const std::pair<std::string_view, PowerType>> PowersConfiguration::EntryNames() {
    return Entries;
}

void PowersConfiguration::AddEntry(std::string_view name, std::shared_ptr<IPowerConfig> entry) {
    // Order matters when two entries share a type, since the earlier one is registered.
    _entries.push_back({std::string(name), std::move(entry)});
}

} // namespace Corvel
