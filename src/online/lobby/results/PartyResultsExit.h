#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/object/Object.h"

#include <vector>

namespace Corvel {

class GameEndPodium;

/// How the party's results screens close: a click, the podiums shrinking away, then the default mode, which brings
/// the party back to its lobby.
class PartyResultsExit {
public:
    static constexpr float HideSeconds = 0.15f;

    static void PlayClick();
    /// Stops with the screen's token.
    static Task<> HidePodiumsAndLeave(std::vector<Handle<GameEndPodium>> podiums, CancellationToken token);
};

} // namespace Corvel
