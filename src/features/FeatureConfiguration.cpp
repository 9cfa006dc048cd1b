/*
 * Expands the slot list of FeatureSlots.inc into one static table whose rows hold each slot's
 * name, remote key, class and typed functions behind plain pointers. Code that knows a slot only
 * by its name or class finds the row here, then reaches the record through the row's functions.
 * Loading and resetting the whole catalogue are loops over the same table, so a slot added to the
 * list takes part in both with no further code.
 */
#include "features/FeatureConfiguration.h"

#include "engine/data/JsonMapping.h"
#include "features/AllFeatureConfigs.h"
#include "sdk/remoteconfig/DravelManager.h"

#include <algorithm>

namespace Corvel {
namespace {

template <auto Slot>
const FeatureSlot& SlotOf(const FeatureConfiguration& configuration) {
    return configuration.*Slot;
}

// The cast is unchecked: the record has to come from `GetConfig` of the row that holds this
// function.
template <class TConfig>
JsonBinding BindFields(FeatureConfig& record) {
    return JsonMapping::Bind(static_cast<TConfig&>(record));
}

// Assigns through the concrete class, because a copy through `FeatureConfig&` would leave the
// fields of the derived class behind.
template <class TConfig>
void Assign(FeatureConfig& target, const FeatureConfig* source) {
    static_cast<TConfig&>(target) = source ? static_cast<const TConfig&>(*source) : TConfig();
}

template <class TConfig>
void LoadRemote(FeatureConfig& target, std::string_view remoteKey) {
    static_cast<TConfig&>(target) = Sdk::DravelManager::GetItemOrDefault<TConfig>(remoteKey);
}

// `member` chooses the column to compare. Where several rows match, the first in catalogue order
// is taken; the pointer stays good because the rows are static.
template <class Key>
const FeatureOverrideBinding* FindSlot(const Key& key, Key FeatureOverrideBinding::* member) {
    const auto slots = FeatureConfiguration::Slots();
    const auto found = std::ranges::find(slots, key, member);
    return found == slots.end() ? nullptr : &*found;
}

} // namespace

FeatureConfiguration::FeatureConfiguration() = default;

std::span<const FeatureOverrideBinding> FeatureConfiguration::Slots() {
    static const FeatureOverrideBinding slots[] = {
#define CORVEL_FEATURE(Slot, Config, RemoteKey)                                                                        \
    {#Slot,                                                                                                            \
     RemoteKey,                                                                                                        \
     typeid(Corvel::Config),                                                                                           \
     SlotOf<&FeatureConfiguration::Slot>,                                                                              \
     BindFields<Corvel::Config>,                                                                                       \
     Assign<Corvel::Config>,                                                                                           \
     LoadRemote<Corvel::Config>},
#include "features/FeatureSlots.inc"
#undef CORVEL_FEATURE
    };
    return slots;
}

const FeatureOverrideBinding* FeatureConfiguration::FeatureOverrideLookup(std::string_view slotName) {
    return FindSlot(slotName, &FeatureOverrideBinding::Name);
}

void FeatureConfiguration::InitializeAllFeatures() {
    for (const FeatureOverrideBinding& slot : Slots()) {
        slot.LoadRemote(slot.GetConfig(*this), slot.RemoteKey);
    }
}

void FeatureConfiguration::ResetAllFeatures() {
    for (const FeatureOverrideBinding& slot : Slots()) {
        slot.Assign(slot.GetConfig(*this), nullptr);
    }
}

bool FeatureConfiguration::IsFeatureEnabled(std::type_index configType) const {
    const FeatureOverrideBinding* slot = FindSlot(configType, &FeatureOverrideBinding::ConfigType);
    return slot && slot->SlotOf(*this).IsEnabled();
}

} // namespace Corvel
