#pragma once

#include "features/Feature.h"

#include <span>
#include <string_view>
#include <typeindex>

namespace Corvel {

#define CORVEL_FEATURE(Slot, Config, RemoteKey) struct Config;
#include "features/FeatureSlots.inc"
#undef CORVEL_FEATURE

class FeatureConfiguration;
struct JsonBinding;

/// One slot of the catalogue, for code that finds it by name or class, or walks them all.
struct FeatureOverrideBinding {
    std::string_view Name;
    std::string_view RemoteKey;
    std::type_index ConfigType;
    const FeatureSlot& (*SlotOf)(const FeatureConfiguration&);
    /// These take a record of exactly `ConfigType`.
    JsonBinding (*BindFields)(FeatureConfig&);
    void (*Assign)(FeatureConfig& target, const FeatureConfig* sourceOrDefaults);
    void (*LoadRemote)(FeatureConfig& target, std::string_view remoteKey);

    FeatureConfig& GetConfig(const FeatureConfiguration& configuration) const { return SlotOf(configuration).Record(); }
    std::string_view ConfigTypeName() const { return RemoteKey.substr(RemoteKey.rfind('.') + 1); }
};

/// The catalogue of every remotely configurable feature, one slot each: see FeatureSlots.inc.
class FeatureConfiguration {
public:
    FeatureConfiguration();

    /// In catalogue order.
    static std::span<const FeatureOverrideBinding> Slots();
    /// By exact slot name; null when there is none.
    static const FeatureOverrideBinding* FeatureOverrideLookup(std::string_view slotName);

    /// Gives every slot its remote record, or else a default one.
    void InitializeAllFeatures();
    void ResetAllFeatures();
    /// False for a class that is not exactly that of a slot.
    bool IsFeatureEnabled(std::type_index configType) const;

#define CORVEL_FEATURE(Slot, Config, RemoteKey) Feature<Corvel::Config> Slot;
#include "features/FeatureSlots.inc"
#undef CORVEL_FEATURE
};

} // namespace Corvel
