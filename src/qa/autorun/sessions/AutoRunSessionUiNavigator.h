#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "qa/autorun/sessions/AutoRunSessionTemplate.h"

namespace Corvel {

class UIScreenView;

/// Opens the screens that a session visits, and goes back home, through the same operations as the game's buttons.
class AutoRunSessionUiNavigator {
public:
    /// The opened screen, or none.
    static Task<Handle<UIScreenView>> OpenScreenAsync(AutoRunSessionScreen screen, CancellationToken token);
    static Task<> GoHomeAsync(CancellationToken token);
};

} // namespace Corvel
