#pragma once

#include "online/simulation/System.h"

namespace Corvel::Simulation {

/// Keeps each slot's player record, and signals the humans that join and leave.
class PlayerConnectedSystem final : public System {
public:
    void Update(Frame& frame) override;
};

/// Pauses a match that was resumed from a snapshot, once, so that its player can get ready.
class SnapshotForcePauseSystem final : public System {
public:
    void Update(Frame& frame) override;

private:
    bool _hasActed = false;
};

/// Executes the pause and resume commands.
class ExecuteMatchCommandsSystem final : public System {
public:
    void Update(Frame& frame) override;
};

/// Executes the cheat commands, in a debug match only.
class PlayerCommandsSystem final : public System {
public:
    void Update(Frame& frame) override;
};

/// Lets a human steer a bot instead of its own character.
class CheatApplyPlayerInputToBotSystem final : public System {
public:
    void Update(Frame& frame) override;
};

/// Freezes and thaws the bots and the humans as the debug switches say.
class ApplyCheatsSystem final : public System {
public:
    void Update(Frame& frame) override;
};

} // namespace Corvel::Simulation
