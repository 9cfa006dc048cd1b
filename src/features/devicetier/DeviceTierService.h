#pragma once

#include "core/async/AsyncService.h"
#include "core/debugger/IDebuggable.h"
#include "engine/object/Event.h"
#include "features/devicetier/DeviceTier.h"
#include "features/devicetier/DeviceTierFeatureOverrides.h"
#include "features/devicetier/DeviceTierPerformanceConfiguration.h"
#include "features/devicetier/DeviceTierSegmentConfiguration.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

/// Places the install in a tier, once and for good, then patches the features and sets the performance for that tier.
/// Its failures are warnings and never stop start-up.
class DeviceTierService final : public AsyncService, public IDebuggable {
public:
    /// The name under which the remote documents address this build.
    static constexpr DeviceTierPlatform CurrentPlatform = DeviceTierPlatform::Android;
    /// What the game runs on, for the logs.
    static constexpr std::string_view RunningPlatform = "Linux";
    /// Where the tier, once resolved, is kept for every later start.
    static constexpr std::string_view CurrentTierStorageKey = "DeviceTier.CurrentTier";

    Event<> CurrentTierChanged;

    void Construct(DeviceTierSegmentConfiguration segmentConfiguration,
                   DeviceTierFeatureOverrideConfiguration featureOverrideConfiguration,
                   DeviceTierPerformanceConfiguration performanceConfiguration);
    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    /// The tier is then resolved from these, and not from the remote configuration's own.
    void CacheSegmentsForTestLab(std::vector<std::string> segments) { _cachedTestLabSegments = std::move(segments); }
    /// Called once by start-up, after the features are filled.
    void ApplyTierConfiguration();

    DeviceTier CurrentTier() const { return _currentTier; }
    void SetCurrentTier(DeviceTier tier) { _currentTier = tier; }
    UIPrewarmLevel CurrentUIPrewarmLevel() const;

private:
    void OnDispose() override;

    DeviceTier ResolveCurrentTier() const;
    void ApplyFeatureOverrides(DeviceTier tier) const;
    void ApplyPerformanceSettings(DeviceTier tier);
    void ApplyPerformanceSettings(const DeviceTierPerformanceSettings& settings);
    void EmitTestLabTierLog() const;

    void LoadUIPrewarmDebugOverride();
    void SaveUIPrewarmDebugOverrideEnabled(bool isEnabled);
    void SaveUIPrewarmDebugOverrideLevel(UIPrewarmLevel level);
    void SaveSelectedDebugTier();

    DeviceTierSegmentConfiguration _segmentConfiguration;
    DeviceTierFeatureOverrideConfiguration _featureOverrideConfiguration;
    DeviceTierPerformanceConfiguration _performanceConfiguration;
    std::optional<std::vector<std::string>> _cachedTestLabSegments;
    DeviceTier _currentTier = DeviceTier::Unknown;
    UIPrewarmLevel _currentUIPrewarmLevel = UIPrewarmLevel::None;

    DeviceTier _selectedDebugTier = DeviceTier::High;
    bool _useDebugUIPrewarmOverride = false;
    UIPrewarmLevel _debugUIPrewarmLevel = UIPrewarmLevel::None;
};

} // namespace Corvel
