/*
 * Gives the install its tier at start-up and acts on it. ApplyTierConfiguration takes the stored
 * tier or maps segments to one, announces it, patches the feature configuration, and then copies
 * the tier's performance settings into the gameplay configuration and the render scale. The remote
 * documents are tried first, with the built-in ones behind them. The order counts: performance
 * settings come after the patches, so a profile has the last word on gameplay fields that both
 * write. The debugger page changes the same state later, without patching features again.
 */
#include "features/devicetier/DeviceTierService.h"

#include "core/camera/RenderScaleService.h"
#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "engine/data/FormatText.h"
#include "engine/data/JsonSerializer.h"
#include "engine/runtime/Log.h"
#include "features/FeatureManager.h"
#include "features/devicetier/DeviceHardware.h"
#include "features/devicetier/DeviceTierConfig.h"
#include "gameplay/match/config/GameplayConfig.h"
#include "qa/testlab/FirebaseTestLabBridge.h"
#include "sdk/remoteconfig/DravelManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {
namespace {

constexpr std::string_view UIPrewarmOverrideEnabledStorageKey = "DeviceTier.UIPrewarmOverrideEnabled";
constexpr std::string_view UIPrewarmOverrideLevelStorageKey = "DeviceTier.UIPrewarmOverrideLevel";
constexpr std::string_view RemoteSource = "QN";
constexpr std::string_view BuiltInSource = "built-in";

/// Runs a step, and turns what it throws into a warning and a false.
bool Attempt(std::string_view failure, const Action& step) {
    try {
        step();
        return true;
    } catch (...) {
        Log::Warning(fmt::format("[DeviceTierService] {}\n{}", failure, Log::Describe()));
        return false;
    }
}

template <class E>
E ReadStoredEnum(std::string_view key) {
    // A number that FromNumber rejects becomes the enumerator numbered 0, which for a DeviceTier
    // is Unknown, read as nothing stored.
    return Enum::FromNumber<E>(VandorStorage::GetInt(key)).value_or(E{});
}

void SaveTier(DeviceTier tier) {
    // The enumerator's number is what is stored: High 1, Mid 2, Low 3. Reordering DeviceTier would
    // move installs that already have a tier.
    VandorStorage::SetInt(DeviceTierService::CurrentTierStorageKey, static_cast<int>(tier));
}

const DeviceTierConfig& RemoteConfig() {
    return FeatureManager::Configuration().DeviceTier.Config();
}

bool ShouldApply(const DeviceTierFeatureOverrideEntry& entry, DeviceTier tier) {
    const bool matchesPlatform =
        entry.Platform == DeviceTierPlatform::Any || entry.Platform == DeviceTierService::CurrentPlatform;
    // An entry that leaves its tier at Unknown never matches a resolved tier. Entries with no
    // feature name or a null patch are skipped here instead of failing, which would end the
    // document.
    return entry.Tier == tier && matchesPlatform && !entry.Feature.empty() && !entry.Patch.IsNull();
}

bool ApplyOverride(const DeviceTierFeatureOverrideEntry& entry, std::string_view source) {
    const FeatureOverrideBinding* binding = FeatureConfiguration::FeatureOverrideLookup(entry.Feature);
    if (!binding) {
        Log::Warning(
            fmt::format("[DeviceTierService] Unknown feature override id '{}' in {} config.", entry.Feature, source));
        // An unknown name counts as a failure, so it stops the remaining entries and lets the
        // built-in document follow a remote one.
        return false;
    }
    return Attempt(fmt::format("Failed to apply {} override for '{}'.", source, entry.Feature), [&] {
        binding->BindFields(binding->GetConfig(FeatureManager::Configuration()))
            .Read(entry.Patch, JsonOptions::Patch());
    });
}

/// Stops at the first entry that fails; those before it stay applied.
bool ApplyFeatureOverridesJson(std::string_view json, std::string_view source, DeviceTier tier) {
    DeviceTierFeatureOverridePayload payload;
    const auto read = [&] { JsonSerializer::Populate(Json::Parse(json), payload); };
    if (json.empty() || !Attempt(fmt::format("Invalid {} feature override JSON.", source), read)) {
        return false;
    }
    // Skipped entries count as success, so a document with nothing for this tier still returns
    // true. Of three matching entries with a bad second, the first is applied, the third is not
    // tried, and the result is false.
    return std::ranges::all_of(payload.Overrides, [&](const DeviceTierFeatureOverrideEntry& entry) {
        return !ShouldApply(entry, tier) || ApplyOverride(entry, source);
    });
}

std::optional<DeviceTierPerformanceSettings> TryGetRemotePerformanceSettings(DeviceTier tier) {
    const std::string& json = RemoteConfig().PerformanceSettingsJson;
    DeviceTierPerformanceConfiguration payload;
    const auto read = [&] { JsonSerializer::Populate(Json::Parse(json), payload); };
    if (json.empty() || !Attempt(fmt::format("Invalid {} performance JSON.", RemoteSource), read)) {
        return std::nullopt;
    }
    // A valid document without a profile for this tier also gives nothing, and the caller then
    // turns to the built-in list.
    return payload.TryGetSettings(DeviceTierService::CurrentPlatform, tier);
}

void RefreshDebugPage(const Handle<IDebuggable>& page) {
    if (const auto debugger = ServiceController::TryGet<VandorDebugger>(); debugger && page) {
        debugger->Refresh(page);
    }
}

} // namespace

void DeviceTierService::Construct(DeviceTierSegmentConfiguration segmentConfiguration,
                                  DeviceTierFeatureOverrideConfiguration featureOverrideConfiguration,
                                  DeviceTierPerformanceConfiguration performanceConfiguration) {
    // Needed before ApplyTierConfiguration: with an empty segment table no segment matches, and
    // the resulting High would be stored.
    _segmentConfiguration = std::move(segmentConfiguration);
    _featureOverrideConfiguration = std::move(featureOverrideConfiguration);
    _performanceConfiguration = std::move(performanceConfiguration);
}

void DeviceTierService::OnServiceInitialize() {
    LoadUIPrewarmDebugOverride();
    if (const auto debugger = ServiceController::TryGet<VandorDebugger>()) {
        debugger->Add(this, "Device Tier");
    }
}

void DeviceTierService::OnDispose() {
    CurrentTierChanged.Clear();
    if (const auto debugger = ServiceController::TryGet<VandorDebugger>()) {
        debugger->Remove(this);
    }
}

void DeviceTierService::ApplyTierConfiguration() {
    const bool isResolved = Attempt("Failed to resolve tier.", [this] {
        _currentTier = ResolveCurrentTier();
        // Listeners run before the patches and performance settings are in place, so at this point
        // they can count on the tier alone.
        CurrentTierChanged.Raise();
    });
    if (!isResolved) {
        return;
    }
    Attempt("Failed to apply feature overrides.", [this] { ApplyFeatureOverrides(_currentTier); });
    Attempt("Failed to apply device tier configuration.", [this] { ApplyPerformanceSettings(_currentTier); });
    EmitTestLabTierLog();
}

UIPrewarmLevel DeviceTierService::CurrentUIPrewarmLevel() const {
    // The tier's own level is kept apart from the debug one, so switching the override off brings
    // it back.
    return _useDebugUIPrewarmOverride ? _debugUIPrewarmLevel : _currentUIPrewarmLevel;
}

DeviceTier DeviceTierService::ResolveCurrentTier() const {
    // A stored tier ends the search: an install saved as Mid stays Mid even if its segments or the
    // table change later.
    if (const auto saved = ReadStoredEnum<DeviceTier>(CurrentTierStorageKey); saved != DeviceTier::Unknown) {
        return saved;
    }
    DeviceTier tier = DeviceTier::High;
    Attempt("Failed to resolve QN tier. Falling back to High.", [&] {
        auto segments =
            _cachedTestLabSegments ? *_cachedTestLabSegments : Sdk::DravelManager::GetSegmentationUuidsAsList();
        // The first segment that the table knows decides: the served ones come first, ahead of the machine's own.
        if (std::string hardware = DeviceHardware::OfThisMachine().SegmentId(); !hardware.empty()) {
            segments.push_back(std::move(hardware));
        }
        // With served segments a and b and hardware device-low, a decides if it is mapped, then b,
        // then device-low; with none mapped the tier is High.
        tier = _segmentConfiguration.TryResolve(segments).value_or(DeviceTier::High);
    });
    // High is stored also when it comes from a failure or from no match, so the next start returns
    // it without asking for segments.
    SaveTier(tier);
    return tier;
}

void DeviceTierService::ApplyFeatureOverrides(DeviceTier tier) const {
    // If a remote document fails partway, its earlier patches remain and the built-in ones are
    // laid over them.
    if (!ApplyFeatureOverridesJson(RemoteConfig().FeatureOverridesJson, RemoteSource, tier)) {
        ApplyFeatureOverridesJson(_featureOverrideConfiguration.FeatureOverridesJson, BuiltInSource, tier);
    }
}

void DeviceTierService::ApplyPerformanceSettings(DeviceTier tier) {
    auto settings = TryGetRemotePerformanceSettings(tier);
    if (!settings) {
        settings = _performanceConfiguration.TryGetSettings(CurrentPlatform, tier);
    }
    // With no profile in either list, the gameplay configuration, render scale and prewarm level
    // stay as they were.
    if (settings) {
        ApplyPerformanceSettings(*settings);
    }
}

void DeviceTierService::ApplyPerformanceSettings(const DeviceTierPerformanceSettings& settings) {
    _currentUIPrewarmLevel = settings.UIPrewarmLevel;

    GameplayConfig& gameplay = FeatureManager::Configuration().Gameplay.Config();
    gameplay.CapFPS = settings.CapFPS;
    gameplay.TargetFPSCap = settings.TargetFPSCap;
    gameplay.UICapFPS = settings.UICapFPS;
    gameplay.UIReducePhysicsUpdates = settings.UIReducePhysicsUpdates;
    gameplay.SmoothTimestep = settings.SmoothTimestep;

    if (const auto renderScale = ServiceController::TryGet<RenderScaleService>()) {
        renderScale->SetScale(settings.RenderScale > 0.f ? settings.RenderScale : 1.f);
    }
}

void DeviceTierService::EmitTestLabTierLog() const {
    if (!FirebaseTestLabBridge::IsTestLabRun()) {
        return;
    }
    // Read back from the configuration, so the log shows the values in force and not those of a
    // profile.
    const GameplayConfig& gameplay = FeatureManager::Configuration().Gameplay.Config();
    Log::Info(FormatText("TESTLAB_COHORT|phase=device_tier|tier={0}|platform={1}|capFPS={2}|targetFPS={3}|uiCapFPS={4}"
                         "|uiReducePhysics={5}|smoothTimestep={6}",
                         _currentTier, RunningPlatform, gameplay.CapFPS, gameplay.TargetFPSCap, gameplay.UICapFPS,
                         gameplay.UIReducePhysicsUpdates, gameplay.SmoothTimestep));
}

void DeviceTierService::DrawDebuggerMenu(FieldGroup& group) {
    group.LabelField("Platform", [] { return std::string(RunningPlatform); });
    group.LabelField("Current Tier", [this] { return Enum::Name(_currentTier); });
    group.LabelField("UI Prewarm Level", [this] { return Enum::Name(CurrentUIPrewarmLevel()); });
    group.ToggleField("Use UI Prewarm Override", _useDebugUIPrewarmOverride,
                      [this](bool isEnabled) { SaveUIPrewarmDebugOverrideEnabled(isEnabled); });
    group.EnumField("Debug UI Prewarm Level", /*multiline=*/false, _debugUIPrewarmLevel,
                    [this](UIPrewarmLevel level) { SaveUIPrewarmDebugOverrideLevel(level); });
    // Picking a tier here only remembers it; the button below is what stores and applies it.
    group.EnumField("Selected Tier", /*multiline=*/false, _selectedDebugTier,
                    [this](DeviceTier tier) { _selectedDebugTier = tier; });
    group.ButtonField("Save Selected Tier", [this] { SaveSelectedDebugTier(); });
}

void DeviceTierService::LoadUIPrewarmDebugOverride() {
    _useDebugUIPrewarmOverride = VandorStorage::GetBool(UIPrewarmOverrideEnabledStorageKey);
    // Loaded even with the override off, so turning it on brings back the level chosen last.
    _debugUIPrewarmLevel = ReadStoredEnum<UIPrewarmLevel>(UIPrewarmOverrideLevelStorageKey);
}

void DeviceTierService::SaveUIPrewarmDebugOverrideEnabled(bool isEnabled) {
    _useDebugUIPrewarmOverride = isEnabled;
    VandorStorage::SetBool(UIPrewarmOverrideEnabledStorageKey, isEnabled);
    RefreshDebugPage(this);
}

void DeviceTierService::SaveUIPrewarmDebugOverrideLevel(UIPrewarmLevel level) {
    _debugUIPrewarmLevel = level;
    VandorStorage::SetInt(UIPrewarmOverrideLevelStorageKey, static_cast<int>(level));
    RefreshDebugPage(this);
}

// Patches cannot be taken back, so those of the new tier wait for the next start.
void DeviceTierService::SaveSelectedDebugTier() {
    _currentTier = _selectedDebugTier;
    SaveTier(_currentTier);
    ApplyPerformanceSettings(_currentTier);
    // _currentTier has to be set before this, because listeners such as the tier adapters read the
    // tier back from the service.
    CurrentTierChanged.Raise();
    RefreshDebugPage(this);
    RefreshDebugPage(ServiceController::TryGet<RenderScaleService>());
}

} // namespace Corvel
