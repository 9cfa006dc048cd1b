/*
 * Chooses the clock at each lookup from a stored switch, and keeps it until the switch asks for
 * the other kind. Flipping the switch replaces nothing by itself; the next Get does.
 */
#include "core/time/TimeProvider.h"

#include "core/storage/VandorStorage.h"
#include "core/time/DebugTimeController.h"
#include "core/time/NakamaTimeController.h"

namespace Corvel {

namespace {

constexpr std::string_view UseDebugDateKey = "UseDebugDate";

} // namespace

bool TimeProvider::UseDebugDate() {
    return VandorStorage::GetInt(UseDebugDateKey) == 1;
}

void TimeProvider::SetUseDebugDate(bool uses) {
    VandorStorage::SetInt(UseDebugDateKey, uses ? 1 : 0);
}

Handle<IService> TimeProvider::Get() {
    if (UseDebugDate()) {
        // The cast also fails while there is no clock yet, so the first lookup creates one by the
        // same path.
        if (!_instance.As<DebugTimeController>()) {
            Replace(MakeRef<DebugTimeController>());
        }
    } else if (!_instance.As<NakamaTimeController>()) {
        Replace(MakeRef<NakamaTimeController>(_providers));
    }
    return _instance;
}

// The new clock is in place before the old one is destroyed and Changed is raised, so a lookup
// made from either finds the new one.
void TimeProvider::Replace(Ref<ITimeController> clock) {
    // Destroyed, so that whoever cached the old clock looks the new one up.
    DestroyImmediate(std::exchange(_instance, std::move(clock)).AsObject());
    Changed.Raise();
}

} // namespace Corvel
