#include "utils/formatting/TimeUpdateHelper.h"

#include "core/async/VandorTask.h"
#include "engine/text/Label.h"
#include "utils/formatting/TextFormatHelper.h"

#include <string>

namespace Corvel {
namespace {

constexpr float PollSeconds = 0.5f;
constexpr double NoTimeLeft = 0.0001;
constexpr int DefaultSegments = 2;

} // namespace

Task<> TimeUpdateHelper::UpdateTimer(Handle<Label> label, GetTime getTime, CancellationToken token, int segments,
                                     bool monospaced, bool shortFormat) {
    std::string builder;
    TimeSpan shown = getTime();
    label->SetText(TextFormatHelper::TimeSpanToString(builder, shown, segments, monospaced, shortFormat));
    while (shown.TotalSeconds() > NoTimeLeft) {
        co_await VandorTask::Delay(PollSeconds, token);
        if (const TimeSpan time = getTime(); ShouldUpdate(shown, time, segments)) {
            shown = time;
            label->SetText(TextFormatHelper::TimeSpanToString(builder, shown, segments, monospaced, shortFormat));
        }
    }
}

bool TimeUpdateHelper::ShouldUpdate(TimeSpan prevTime, TimeSpan time, int segments) {
    int unshown = segments > 0 ? segments : DefaultSegments;
    for (const std::int64_t unit :
         {TimeSpan::TicksPerDay, TimeSpan::TicksPerHour, TimeSpan::TicksPerMinute, TimeSpan::TicksPerSecond}) {
        // Whole counts are compared, so that a unit which has just run out is a change too.
        if (unshown > 0 && prevTime.Ticks() / unit != time.Ticks() / unit) {
            return true;
        }
        unshown -= time.Ticks() >= unit ? 1 : 0;
    }
    return unshown > 0;
}

} // namespace Corvel
