#pragma once

#include "engine/data/Fields.h"
#include "features/devicetier/DeviceTier.h"
#include "ui/framework/UIPrewarmLevel.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvel {

/// What one tier spends on frames, physics, resolution and prewarming.
struct DeviceTierPerformanceSettings {
    bool CapFPS = false;
    int TargetFPSCap = 0;
    bool UICapFPS = false;
    bool UIReducePhysicsUpdates = false;
    bool SmoothTimestep = false;
    /// 0 or less stands for 1.
    float RenderScale = 0.f;
    Corvel::UIPrewarmLevel UIPrewarmLevel = Corvel::UIPrewarmLevel::None;
    CORVEL_FIELDS(CapFPS, TargetFPSCap, UICapFPS, UIReducePhysicsUpdates, SmoothTimestep, RenderScale, UIPrewarmLevel)
};

struct DeviceTierPerformanceProfile {
    DeviceTierPlatform Platform = DeviceTierPlatform::Any;
    DeviceTier Tier = DeviceTier::Unknown;
    DeviceTierPerformanceSettings Settings;
    CORVEL_FIELDS(Platform, Tier, Settings)
};

/// A list of performance profiles: the built-in one, or the remote document, which has the same form.
struct DeviceTierPerformanceConfiguration {
    std::vector<DeviceTierPerformanceProfile> Settings;
    CORVEL_FIELDS(Settings)

    /// A profile for the platform itself wins over one for any platform, wherever they stand.
    std::optional<DeviceTierPerformanceSettings> TryGetSettings(DeviceTierPlatform platform, DeviceTier tier) const;
    /// The document, for pasting into the remote configuration.
    std::string ToJson() const;
};

} // namespace Corvel
