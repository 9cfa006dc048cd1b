#pragma once

// What a runner tells its host, through the same dispatcher as the game's events.

#include "online/lockstep/frame/TickInput.h"

#include <string>

namespace Corvel::Lockstep {

/// Asks for the local player's input of a tick that is about to be simulated. Unanswered, the code is 0.
struct CallbackPollInput {
    PlayerSlot Slot;
    int Tick = 0;
    InputCode* Answer = nullptr;

    void SetInput(InputCode code) const { *Answer = code; }
};

/// The first frame exists.
struct CallbackGameStarted {};

/// A verified frame was simulated and its events were delivered.
struct CallbackFrameVerified {
    int Tick = 0;
};

/// Two clients, or a replay and its recording, came out differently.
struct CallbackChecksumError {
    int Tick = 0;
};

/// The relay dropped this client or fell silent. A new runner on a new link can rejoin.
struct CallbackDisconnected {
    std::string Reason;
};

/// The configuration or snapshot was refused, or a rule failed. The session is over.
struct CallbackSessionFailed {
    std::string Reason;
};

} // namespace Corvel::Lockstep
