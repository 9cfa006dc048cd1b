#pragma once

#include "core/time/ITimeController.h"
#include "engine/object/Event.h"

#include <string>

namespace Corvel {

/// This machine's clock, shifted by a stored offset that testers set in the debug menu.
class DebugTimeController final : public Object, public ITimeController {
public:
    /// After each edit of the offset.
    Event<> Changed;

    DateTime LocalNow() override { return DateTime::Now() + Offset(); }
    DateTime UtcNow() override { return DateTime::UtcNow() + Offset(); }
    DateTime LocalNowUncached() const { return DateTime::Now(); }
    bool IsSynced() const override { return true; }
    bool IsUnavailable() const override { return false; }
    void StartSync() override {}
    void StopSync() override {}

    static TimeSpan Offset();
    static void SetOffset(TimeSpan offset);

    // Each replaces one part of the offset, and drops its seconds.
    void EditMinute(int minutes);
    void EditHour(int hours);
    void EditDay(int days);
    void EditWeek(int weeks);
    void ResetToDefault();
    static void ClearEventsData();

private:
    void Edit(double days, int hours, int minutes);
};

} // namespace Corvel
