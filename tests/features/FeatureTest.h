#pragma once

#include "engine/scene/Scenes.h"
#include "features/FeatureManager.h"
#include "features/ShippedConfiguration.h"
#include "support/EngineTest.h"

namespace Corvel {

/// An engine with a live feature manager whose slots hold their defaults. Set `Features().Slot.Config()` as needed.
class FeatureTest : public EngineTest {
protected:
    FeatureTest() {
        FeatureManager::Build(Scenes::Active().Root());
        FeatureManager::Initialize([this] { return _gamesPlayed; });
        FeatureManager::SetInitialized(true);
    }

    static FeatureConfiguration& Features() { return FeatureManager::Configuration(); }

    /// Fills every slot from the shipped configuration with `overlay` laid on it.
    static void LoadShipped(std::string_view overlay = "{}") {
        ShippedConfiguration::AddOverlay(Json::Parse(overlay));
        Features().InitializeAllFeatures();
    }

    int _gamesPlayed = 0;
};

} // namespace Corvel
