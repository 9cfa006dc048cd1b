/*
 * Holds the loading budget as a stored value and a live copy. Setting it clamps the value, updates
 * both and saves; reading the stored one clamps it again.
 */
#include "flow/LoadDebuggingController.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/storage/VandorStorage.h"

namespace Corvel {

namespace {

constexpr const char* BudgetKey = "LoadDebuggingController.MemoryBudgetKB";
constexpr int KilobytesPerMegabyte = 1024;
constexpr int DefaultBudget = 32 * KilobytesPerMegabyte;
constexpr int SmallestBudget = KilobytesPerMegabyte;

} // namespace

void LoadDebuggingController::OnServiceInitialize() {
    VandorDebugger::TryAdd(this, "Load Debugging", 0);
}

int LoadDebuggingController::MemoryBudget() {
    return ClampMemoryBudget(VandorStorage::GetInt(BudgetKey, DefaultBudget));
}

int LoadDebuggingController::ClampMemoryBudget(int value) {
    return std::max(value, SmallestBudget);
}

void LoadDebuggingController::ApplyMemoryBudget() {
    _liveMemoryBudget = MemoryBudget();
    // Compares with the raw stored value: 500 gives a live budget of 1024, which is written back.
    // A missing key yields the default both times, so nothing is saved.
    if (VandorStorage::GetInt(BudgetKey, DefaultBudget) != _liveMemoryBudget) {
        SetMemoryBudget(_liveMemoryBudget);
    }
}

void LoadDebuggingController::SetMemoryBudget(int value) {
    _liveMemoryBudget = ClampMemoryBudget(value);
    VandorStorage::SetInt(BudgetKey, _liveMemoryBudget);
    VandorStorage::Save();
}

void LoadDebuggingController::DrawDebuggerMenu(FieldGroup& group) {
    const auto set = [this](int kilobytes) {
        SetMemoryBudget(kilobytes);
        VandorDebugger::TryRefresh(this);
    };
    // Shows 0 until ApplyMemoryBudget or SetMemoryBudget has run, while the spinner reads storage.
    group.LabelField("Live Memory Budget KB", [this] { return _liveMemoryBudget; });
    group.SpinnerField("Memory Budget KB", MemoryBudget(), set, MemoryBudget);
    for (const int megabytes : {4, 16, 32, 64}) {
        // Captures a copy of `set`, since that local is gone when the button is pressed.
        group.ButtonField(fmt::format("{} MB", megabytes), [=] { set(megabytes * KilobytesPerMegabyte); });
    }
}

} // namespace Corvel
