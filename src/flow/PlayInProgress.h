#pragma once

namespace Corvel {

/// Whether the player is in a match or a bonus round, or on the way into one, of any mode: a notice that comes then
/// waits for the next screen after it, so that nothing stands over play that goes on beneath it.
class PlayInProgress {
public:
    static bool Now();
};

} // namespace Corvel
