#pragma once

#include "engine/async/Task.h"

#include <string>
#include <vector>

namespace Corvel {

/// Hands links to the desktop's opener (xdg-open, or the portal behind it), which starts the player's browser or mail
/// program.
class Links {
public:
    /// False when the link is refused or there is no desktop to open it on. Links come from remote configuration, so
    /// only web and mail links are opened, and never through a shell.
    static bool Open(const std::string& url);
    /// As `Open`, and answers false also when the opener says within a few seconds that it could not open the link,
    /// as when the desktop has no browser: the player can then be told, and given the link to copy.
    static Task<bool> OpenAsync(std::string url);
    /// The last link that was not refused, for tests and the debug menu.
    static const std::string& LastRequested();

    /// Test equipment: from now on every link that is not refused is kept, counts as opened and reaches no desktop.
    static void RecordInstead();
    /// Test equipment: recorded links count as not opened from now on, as where the desktop cannot open them.
    static void FailRecorded(bool isFailing);
    /// What was kept since `RecordInstead`, oldest first.
    static const std::vector<std::string>& Recorded();
};

} // namespace Corvel
