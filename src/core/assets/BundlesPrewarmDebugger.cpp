/*
 * Keeps the two prewarm switches in VandorStorage and shows them, with the measured duration, in
 * the debug menu. A toggle is stored at once, but the controller reads the switches when
 * StartPrewarm and WaitForPrewarm are called, so turning the prewarm off does not stop a run that
 * has begun. The completion event refreshes the menu once the duration is known.
 */
#include "core/assets/BundlesPrewarmDebugger.h"

#include "core/assets/BundlesPrewarmController.h"
#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/storage/VandorStorage.h"

namespace Corvel {

namespace {

constexpr std::string_view EnabledKey = "BundlesPrewarm.Enabled";
constexpr std::string_view WaitForBundlesKey = "BundlesPrewarm.WaitForBundles";

void StoreSwitch(std::string_view key, bool isOn) {
    VandorStorage::SetBool(key, isOn);
    VandorStorage::Save();
}

} // namespace

bool BundlesPrewarmDebugSettings::IsEnabled() {
    return VandorStorage::GetBool(EnabledKey, true);
}

void BundlesPrewarmDebugSettings::SetEnabled(bool isEnabled) {
    StoreSwitch(EnabledKey, isEnabled);
}

bool BundlesPrewarmDebugSettings::WaitForBundles() {
    return VandorStorage::GetBool(WaitForBundlesKey, true);
}

void BundlesPrewarmDebugSettings::SetWaitForBundles(bool waits) {
    StoreSwitch(WaitForBundlesKey, waits);
}

void BundlesPrewarmDebugger::OnServiceInitialize() {
    // The controller may be absent. The menu entry is added either way, and its duration then
    // reads "Unavailable".
    if (const auto controller = _bundlesPrewarmController.TryGet()) {
        controller->PrewarmCompleted.Subscribe(this, &BundlesPrewarmDebugger::OnPrewarmCompleted);
    }
    VandorDebugger::TryAdd(this, "Bundles Prewarmer");
}

void BundlesPrewarmDebugger::DrawDebuggerMenu(FieldGroup& group) {
    using Settings = BundlesPrewarmDebugSettings;
    group.ToggleField("Prewarm Enabled (Next Game Load)", Settings::IsEnabled(), Settings::SetEnabled);
    group.ToggleField("Wait For Bundles (Next Game Load)", Settings::WaitForBundles(), Settings::SetWaitForBundles);
    // Given as a function, so that the text can be worked out anew after the run; the toggles get
    // the values read during this call.
    group.LabelField("Prewarm Duration Ms", [this] { return GetPrewarmDurationMilliseconds(); });
}

void BundlesPrewarmDebugger::Dispose() {
    if (const auto controller = _bundlesPrewarmController.TryGet()) {
        controller->PrewarmCompleted.UnsubscribeAll(this);
    }
    VandorDebugger::TryRemove(this);
}

std::string BundlesPrewarmDebugger::GetPrewarmDurationMilliseconds() const {
    const auto controller = _bundlesPrewarmController.TryGet();
    // A run that has not ended shows as "-1", which tells it apart from a missing controller.
    return controller ? std::to_string(controller->PrewarmDurationMilliseconds()) : "Unavailable";
}

void BundlesPrewarmDebugger::OnPrewarmCompleted() {
    VandorDebugger::TryRefresh(this);
}

} // namespace Corvel
