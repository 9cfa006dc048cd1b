/*
 * Turns the slot messages in a tick's input, and the cheat state kept in the frame, into changes
 * to the match. Joins and leaves update the slot's player data and are raised to the other
 * systems. Command payloads are decoded into a variant, and a system executes just the kinds that
 * it names. The cheat systems read the SimulationCheats and CheatControlledByPlayer singletons,
 * and do nothing without the one they depend on.
 */
#include "online/simulation/match/CommandSystems.h"

#include "online/simulation/Frame.h"
#include "online/simulation/model/Commands.h"

namespace Corvel::Simulation {
namespace {

using Lockstep::SlotMessage;
using Lockstep::SlotMessageKind;

// With 4 players in the session, indexes up to 3 pass and 4 is refused. An empty slot fails before
// its index is looked at.
bool IsInSession(const Frame& frame, PlayerSlot slot) {
    return slot && slot.Index < frame.Context().Session.PlayerCount;
}

/// Executes those of this tick's commands that are one of these kinds.
template <class... Kinds>
void ExecuteCommands(Frame& frame) {
    // The visitor is instantiated for every alternative of the variant. For a kind outside the
    // pack its body is empty, so the command is passed over.
    const auto execute = [&]<class Command>(const Command& command) {
        if constexpr ((std::same_as<Command, Kinds> || ...)) {
            command.Execute(frame);
        }
    };
    for (const SlotMessage& message : frame.CurrentInput().Messages) {
        const bool isCommand = message.Kind == SlotMessageKind::Command && IsInSession(frame, message.Slot);
        // A payload that does not decode gives nullopt and is skipped; the messages after it are
        // still handled.
        if (const auto command = isCommand ? DecodeCommand(message.Payload) : std::nullopt) {
            std::visit(execute, *command);
        }
    }
}

// The two components trade places. Only a player that was moving gets the frozen mark, so thawing
// does not set in motion one that stood still for another reason. A frozen player without
// ActiveState keeps its mark, and a later call thaws it once it is active.
void SetFrozen(Frame& frame, Entity player, bool isFrozen) {
    if (isFrozen && frame.Remove<IsMoving>(player)) {
        frame.Set<IsCheatFrozen>(player);
    } else if (!isFrozen && frame.Has<ActiveState>(player) && frame.Remove<IsCheatFrozen>(player)) {
        frame.Set<IsMoving>(player);
    }
}

} // namespace

void PlayerConnectedSystem::Update(Frame& frame) {
    for (const SlotMessage& message : frame.CurrentInput().Messages) {
        if (!IsInSession(frame, message.Slot)) {
            continue;
        }
        if (message.Kind == SlotMessageKind::PlayerAdded) {
            // An undecodable payload still fills the slot, with a default RuntimePlayer, and the
            // join is signalled all the same.
            frame.SetPlayerData(message.Slot, RuntimePlayer::Decode(message.Payload).value_or(RuntimePlayer{}));
            frame.Raise(&System::OnPlayerAdded, message.Slot);
        } else if (message.Kind == SlotMessageKind::PlayerRemoved) {
            // The signal goes out while the slot still has its data, which the next line clears.
            frame.Raise(&System::OnPlayerRemoved, message.Slot);
            frame.SetPlayerData(message.Slot, std::nullopt);
        }
    }
}

void SnapshotForcePauseSystem::Update(Frame& frame) {
    if (_hasActed || !frame.Config().IsFromSnapshot) {
        return;
    }
    // A predicted frame can be rolled back and its pause with it, so the work repeats until a
    // verified frame has done it.
    _hasActed = frame.IsVerified();
    if (auto* cheats = frame.TryGetSingleton<SimulationCheats>()) {
        cheats->AreBotsFrozen = false;
        cheats->IsLocalPlayerFrozen = false;
    }
    PauseMatchCommand().Execute(frame);
}

void ExecuteMatchCommandsSystem::Update(Frame& frame) {
    ExecuteCommands<PauseMatchCommand, ResumeMatchCommand>(frame);
}

void PlayerCommandsSystem::Update(Frame& frame) {
    if (frame.Config().IsDebugMatch) {
        ExecuteCommands<TogglePlayerGodModeCommand, CheatKillAllBotsCommand, CheatSetRespawnTimeCommand>(frame);
    }
}

void CheatApplyPlayerInputToBotSystem::Update(Frame& frame) {
    const auto* control = frame.TryGetSingleton<CheatControlledByPlayer>();
    if (!control || !frame.Has<Bot>(control->ControlledEntity)) {
        return;
    }
    auto* bot = frame.TryGet<PlayerInput>(control->ControlledEntity);
    auto* human = frame.TryGet<PlayerInput>(control->OriginalPlayerEntity);
    // The input is moved, not copied: the human is left with direction 0, which keeps its heading,
    // so one joystick does not steer both characters.
    if (bot && human) {
        *bot = std::exchange(*human, {});
    }
}

void ApplyCheatsSystem::Update(Frame& frame) {
    const auto* cheats = frame.TryGetSingleton<SimulationCheats>();
    if (!cheats) {
        return;
    }
    const auto* control = frame.TryGetSingleton<CheatControlledByPlayer>();
    for (const Entity bot : frame.Filter<Bot>()) {
        // While bots are frozen, the one under a human's control is passed over. Once the switch
        // is off, the first test lets every bot through to be thawed.
        if (!cheats->AreBotsFrozen || !control || bot != control->ControlledEntity) {
            SetFrozen(frame, bot, cheats->AreBotsFrozen);
        }
    }
    for (const Entity human : frame.Filter<PlayerLink>(Without<Bot>{})) {
        SetFrozen(frame, human, cheats->IsLocalPlayerFrozen);
    }
}

} // namespace Corvel::Simulation
