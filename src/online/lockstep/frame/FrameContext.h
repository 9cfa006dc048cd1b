#pragma once

#include "online/lockstep/frame/Entity.h"
#include "online/lockstep/frame/SessionConfig.h"
#include "online/lockstep/math/FixedVector2.h"

#include <memory>
#include <typeindex>
#include <vector>

namespace Corvel::Lockstep {

/// An event on its way from a frame to the views.
struct QueuedEvent {
    std::type_index Type;
    std::shared_ptr<const void> Payload;
    int Tick = 0;
    /// Set for a predicted event: tells a new one from the same one raised again after a rollback.
    std::optional<std::uint64_t> Identity;
};

/// The part of the plane that this client's player can see. Outside it, prediction may skip work.
struct PredictionArea {
    FixedVector2 Center;
    Fixed Radius;
};

/// What the frames of one session share on one client. None of it is rolled back.
struct FrameContext {
    SessionConfig Session;
    /// None in a replay.
    PlayerSlot LocalSlot;
    std::optional<PredictionArea> Area;
    std::vector<QueuedEvent> Events;

    bool IsLocalPlayer(PlayerSlot slot) const { return slot && slot == LocalSlot; }
};

} // namespace Corvel::Lockstep
