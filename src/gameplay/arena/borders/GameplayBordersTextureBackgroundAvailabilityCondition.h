#pragma once

#include "features/FeatureManager.h"
#include "gameplay/arena/borders/GameplayBordersConfig.h"
#include "meta/home/availability/AvailabilityCondition.h"

namespace Corvel {

/// Offers an asset only while the sea has waves.
class GameplayBordersTextureBackgroundAvailabilityCondition final : public AvailabilityCondition {
public:
    bool IsAvailable() const override {
        const GameplayBordersConfig& config = FeatureManager::Configuration().GameplayBorders.Config();
        return config.IsEnabled && config.UseWaterBackground;
    }
};

} // namespace Corvel
