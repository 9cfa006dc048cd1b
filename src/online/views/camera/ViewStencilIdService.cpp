/*
 * Hands out stencil numbers 1 to 31 in order of first request and keeps each player's number in a
 * map.
 */
#include "online/views/camera/ViewStencilIdService.h"

#include "core/logging/VandorLogger.h"

#include <fmt/format.h>

namespace Corvel::Online {

int ViewStencilIdService::GetSlot(int playerId) {
    if (const auto known = _slots.find(playerId); known != _slots.end()) {
        return known->second;
    }
    if (std::ssize(_slots) < MaxSlots) {
        const int slot = static_cast<int>(_slots.size()) + 1;
        _slots.emplace(playerId, slot);
        return slot;
    }
    // Adding MaxSlots before the second modulo keeps zero or negative ids in range: player 32 gets
    // 1, player 0 gets 31. The result is not stored.
    const int fallback = ((playerId - 1) % MaxSlots + MaxSlots) % MaxSlots + 1;
    VandorLogger::LogError(
        fmt::format("[ViewStencilIdService] More than {} distinct player ids this match; falling back "
                    "to colliding stencil id {} for player {} — zone/trail visuals may bleed.",
                    MaxSlots, fallback, playerId),
        LogCategory::Multiplayer);
    return fallback;
}

} // namespace Corvel::Online
