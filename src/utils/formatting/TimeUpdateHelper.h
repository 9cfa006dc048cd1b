#pragma once

#include "engine/async/Task.h"
#include "engine/data/TimeSpan.h"

#include <functional>

namespace Corvel {

class Label;

/// Keeps a countdown label current.
class TimeUpdateHelper {
public:
    /// Answers the time that is left.
    using GetTime = std::function<TimeSpan()>;

    /// Asks twice a second, in real time, and rewrites the label only when its text would change, and at once in a
    /// language chosen meanwhile. It ends once it has shown that no time is left. The last three arguments are those of
    /// `TextFormatHelper::TimeSpanToString`.
    static Task<> UpdateTimer(Handle<Label> label, GetTime getTime, CancellationToken token, int segments = 2,
                              bool monospaced = false, bool shortFormat = false);
    static bool ShouldUpdate(TimeSpan prevTime, TimeSpan time, int segments);
};

} // namespace Corvel
