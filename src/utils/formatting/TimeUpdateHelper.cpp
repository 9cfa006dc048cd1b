#include "utils/formatting/TimeUpdateHelper.h"

#include "core/async/VandorTask.h"
#include "engine/text/Label.h"
#include "utils/formatting/TextFormatHelper.h"

namespace Corvel {
namespace {

constexpr float PollSeconds = 0.5f;
constexpr double NoTimeLeft = 0.0001;
constexpr int DefaultSegments = 2;

} // namespace

Task<> TimeUpdateHelper::UpdateTimer(Handle<Label> label, GetTime getTime, CancellationToken token, int segments,
                                     bool monospaced, bool shortFormat) {
    // The units are the language's: a language chosen while the countdown stands writes them again at once, not when
    // the count next changes, an hour later.
    const auto show = [&](TimeSpan time) {
        label->SetLocalizedText([time, segments, monospaced, shortFormat] {
            return TextFormatHelper::TimeSpanToString(time, segments, monospaced, shortFormat);
        });
    };
    TimeSpan shown = getTime();
    show(shown);
    while (shown.TotalSeconds() > NoTimeLeft) {
        co_await VandorTask::Delay(PollSeconds, token);
        if (const TimeSpan time = getTime(); ShouldUpdate(shown, time, segments)) {
            shown = time;
            show(shown);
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
