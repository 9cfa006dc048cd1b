#pragma once

#include "online/lockstep/core/ByteStream.h"
#include "online/lockstep/frame/Entity.h"

namespace Corvel::Lockstep {

using InputCode = std::uint16_t;

enum class SlotMessageKind : std::uint8_t { PlayerAdded, PlayerRemoved, Command };

/// Something that a player does once, rather than every tick. The payload is the game's, and comes from a peer.
struct SlotMessage {
    PlayerSlot Slot;
    SlotMessageKind Kind = SlotMessageKind::Command;
    Bytes Payload;
};

/// Everything that enters a frame from outside. Predicted frames get no messages.
struct TickInput {
    /// By slot; slots past the end give no input.
    std::vector<InputCode> Codes;
    /// At most one for each slot.
    std::vector<SlotMessage> Messages;

    InputCode CodeOf(PlayerSlot slot) const {
        const auto index = static_cast<std::size_t>(slot.Index);
        return index < Codes.size() ? Codes[index] : InputCode{0};
    }

    void SetCode(PlayerSlot slot, InputCode code) {
        const auto index = static_cast<std::size_t>(slot.Index);
        if (index >= Codes.size()) {
            Codes.resize(index + 1);
        }
        Codes[index] = code;
    }
};

} // namespace Corvel::Lockstep
