#pragma once

#include "engine/scene/Component.h"
#include "features/FeatureConfiguration.h"

#include <functional>
#include <memory>
#include <span>
#include <typeindex>

namespace Corvel {

/// The way to every feature: `FeatureManager::Configuration().SkinShop.IsEnabled()`, or `.Config()`. Its component
/// marks one start-up of the game; a soft restart destroys it, and the features are then loaded again.
class FeatureManager final : public Component {
public:
    using LevelFunction = std::function<int()>;
    using Records = std::span<const std::shared_ptr<FeatureConfig>>;

    static Ref<FeatureManager> Build(Node& parent);

    static bool Exists();
    /// Whether the remote configuration and the device tier have been applied.
    static bool IsInitialized();
    static void SetInitialized(bool isInitialized);

    /// Without a manager this warns, once, and answers the records as they stand.
    static FeatureConfiguration& Configuration();
    /// The number of games played; 0 before `Initialize`.
    static int CurrentLevel();

    static void Initialize(LevelFunction levelFunc);
    /// Also copies to each slot the first record of exactly its class.
    static void Initialize(LevelFunction levelFunc, Records configs);

    /// False without a manager.
    static bool IsFeatureEnabled(std::type_index configType);
    template <class TConfig>
    static bool IsFeatureEnabled() {
        return IsFeatureEnabled(typeid(TConfig));
    }

    static FeatureConfig* GetConfigOfType(std::type_index type, Records configs);
    template <class TConfig>
    static TConfig* GetConfigOfType(Records configs) {
        return static_cast<TConfig*>(GetConfigOfType(typeid(TConfig), configs));
    }

    /// Runs at the engine's shutdown.
    static void ResetStaticState();

private:
    void OnWake() override;
    void OnDestroy() override;
};

} // namespace Corvel
