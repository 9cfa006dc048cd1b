#pragma once

#include "engine/object/Object.h"
#include "powers/core/PowerType.h"

#include <memory>

namespace Corvel {

class IPowerConfig;
class PowerBase;
struct PowerSettingsBase;
struct PowerViewConfigBase;

/// Builds a power that holds the two records.
using PowerFactory = Ref<PowerBase> (*)(std::shared_ptr<const PowerSettingsBase> settings,
                                        std::shared_ptr<const PowerViewConfigBase> viewConfig);
/// Makes the empty configuration entry of a type, for the configuration to read.
using PowerConfigMaker = std::shared_ptr<IPowerConfig> (*)(PowerType type);

/// Builds powers by type and rank from the powers configuration.
class PowersFactory {
public:
    /// Null, with the reason in the error log, when the type has no class or no configuration.
    static Ref<PowerBase> CreatePower(PowerType powerType, int powerRank);

    /// See `RegisterPowerType` in PowerConfig.h, which calls this.
    static void AddFactory(PowerType type, PowerFactory factory, PowerConfigMaker configMaker);
    static bool HasFactory(PowerType type);
    /// Null for a type that no class was registered for.
    static std::shared_ptr<IPowerConfig> MakeConfigEntry(PowerType type);
};

} // namespace Corvel
