#pragma once

#include <string_view>

namespace Corvel {

/// The mark that asks the next start-up to play the selected auto-run session. It is what survives the restart into the
/// session's test progression.
class AutoRunSessionIntent {
public:
    static constexpr std::string_view PendingKey = "Corvel.AutoRun.SessionPending";

    static bool IsPending();
    static void SetPending();
    static void Clear();
    /// Answers the mark, and clears it when it was set.
    static bool ConsumePending();
};

} // namespace Corvel
