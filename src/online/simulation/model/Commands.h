/*
 * Defines the commands that slots send into a match and the variant that carries them as a message
 * payload. A received payload goes through DecodeCommand, and the system that handles its kind
 * then calls Execute on the alternative it holds.
 */
#pragma once

#include "online/simulation/model/Types.h"

#include <optional>
#include <variant>

namespace Corvel::Simulation {

class Frame;

struct TogglePlayerGodModeCommand {
    /// The index of the player's slot.
    int Index = 0;

    void Execute(Frame& frame) const;
};

struct CheatKillAllBotsCommand {
    void Execute(Frame& frame) const;
};

struct CheatSetRespawnTimeCommand {
    // Any value may be sent; Execute clamps it to an hour at most.
    Fixed Seconds;

    void Execute(Frame& frame) const;
};

struct PauseMatchCommand {
    void Execute(Frame& frame) const;
};

struct ResumeMatchCommand {
    void Execute(Frame& frame) const;
};

/// The order fixes each command's number on the wire.
using MatchCommand = std::variant<TogglePlayerGodModeCommand, CheatKillAllBotsCommand, CheatSetRespawnTimeCommand,
                                  PauseMatchCommand, ResumeMatchCommand>;

Lockstep::Bytes EncodeCommand(const MatchCommand& command);
std::optional<MatchCommand> DecodeCommand(Lockstep::ByteView bytes);

} // namespace Corvel::Simulation
