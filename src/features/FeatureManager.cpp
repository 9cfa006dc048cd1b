/*
 * Gives static access to one catalogue of feature records, while a scene component marks whether a
 * manager is alive. The first component to wake registers itself in the shared `state`; a later
 * one destroys its own node. `Initialize` stores the level function and can copy loaded records
 * into the slots. The end of the registered component clears the state but leaves the records,
 * whereas `ResetStaticState` also puts them back to their defaults.
 */
#include "features/FeatureManager.h"

#include "core/logging/VandorLogger.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace Corvel {
namespace {

struct FeatureManagerState {
    Handle<FeatureManager> Instance;
    FeatureManager::LevelFunction LevelFunc;
    bool IsInitialized = false;
    bool HasWarned = false;
};

FeatureManagerState state;

/// Never replaced, so that references to its slots and records stay good.
FeatureConfiguration& Catalogue() {
    static FeatureConfiguration configuration;
    return configuration;
}

} // namespace

Ref<FeatureManager> FeatureManager::Build(Node& parent) {
    Draft root(parent, "FeatureManager");
    return root.Wake(root->Add<FeatureManager>());
}

bool FeatureManager::Exists() {
    return static_cast<bool>(state.Instance);
}

bool FeatureManager::IsInitialized() {
    return state.IsInitialized;
}

void FeatureManager::SetInitialized(bool isInitialized) {
    Engine::AtShutdown(ResetStaticState);
    state.IsInitialized = isInitialized;
}

FeatureConfiguration& FeatureManager::Configuration() {
    // `exchange` sets the flag as it reads it, so the warning is not repeated until `state` is
    // next cleared.
    if (!Exists() && !std::exchange(state.HasWarned, true)) {
        Engine::AtShutdown(ResetStaticState);
        VandorLogger::LogWarning("FeatureManager is not initialized, unable to get configuration",
                                 LogCategory::Features);
    }
    return Catalogue();
}

int FeatureManager::CurrentLevel() {
    return state.LevelFunc ? state.LevelFunc() : 0;
}

void FeatureManager::Initialize(LevelFunction levelFunc) {
    Engine::AtShutdown(ResetStaticState);
    state.LevelFunc = std::move(levelFunc);
}

void FeatureManager::Initialize(LevelFunction levelFunc, Records configs) {
    Initialize(std::move(levelFunc));
    for (const FeatureOverrideBinding& slot : FeatureConfiguration::Slots()) {
        if (const FeatureConfig* config = GetConfigOfType(slot.ConfigType, configs)) {
            slot.Assign(slot.GetConfig(Configuration()), config);
        } else {
            // The slot keeps its present values, and the loop goes on to fill the others.
            Log::Error(fmt::format("No configuration loaded for feature type {}", slot.ConfigTypeName()));
        }
    }
}

bool FeatureManager::IsFeatureEnabled(std::type_index configType) {
    // `Configuration` comes first so that a query without a manager still gives the warning before
    // `Exists` makes the answer false.
    return Configuration().IsFeatureEnabled(configType) && Exists();
}

FeatureConfig* FeatureManager::GetConfigOfType(std::type_index type, Records configs) {
    const auto found = std::ranges::find_if(configs, [&](const std::shared_ptr<FeatureConfig>& each) {
        const FeatureConfig* config = each.get();
        // `typeid` of the dereferenced record gives its dynamic class, so a record of a derived
        // class does not match its base. Null entries are passed over.
        return config && type == typeid(*config);
    });
    return found == configs.end() ? nullptr : found->get();
}

void FeatureManager::ResetStaticState() {
    state = {};
    Catalogue().ResetAllFeatures();
}

void FeatureManager::OnWake() {
    if (Exists()) {
        Destroy(Owner());
        return;
    }
    Engine::AtShutdown(ResetStaticState);
    state.Instance = this;
    Scenes::KeepAcrossScenes(Owner());
}

void FeatureManager::OnDestroy() {
    // A duplicate that `OnWake` turned away is not the registered instance, so its end must not
    // clear the first one's state.
    if (state.Instance == this) {
        state = {};
    }
}

} // namespace Corvel
