#pragma once

#include "engine/physics/Collider.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace Corvel {

class Node;
class PhysicsBody;

/// What the world knows of an enabled collider, as of the last sync.
///
/// One cache line: the walks over every collider in each step read it, and no more of an entry that did not change. The
/// broad phase keeps the bounds apart, packed with those of the others, so that a query reads no entry that it does not
/// answer.
struct alignas(64) ColliderEntry {
    static constexpr std::uint32_t NoBox = std::numeric_limits<std::uint32_t>::max();
    static constexpr std::uint32_t NoSlot = std::numeric_limits<std::uint32_t>::max();

    Collider* Source = nullptr;
    PhysicsBody* Body = nullptr;
    /// The collider's node and its transform's version when the entry was last brought up to date; none before.
    const Node* Owner = nullptr;
    std::uint64_t FormRevision = 0;
    Vector2 Origin{};
    std::uint32_t TransformVersion = 0;
    /// The broad phase's record of it while it is in there: not while it has no shape, or its body is not simulated.
    std::uint32_t Box = NoBox;
    /// Rises with each collider that is enabled. All that has an order goes by it, never by address.
    std::uint64_t Id = 0;
    /// What the world last learnt of whether the collider or its body is listened to, so that a step need not read
    /// their events, which lie apart from all else that it reads.
    enum class Hearing : std::uint8_t {
        Unknown,
        /// Neither was, and no event has been subscribed to since.
        Unheard,
        /// One was, and may still be: it is asked again where a contact is found.
        MayBeHeard
    };
    Hearing Heard = Hearing::Unknown;
    /// The collider's, which it keeps up to date.
    bool IsTrigger = false;
    /// The collider has been changed otherwise than by a move of its node since the entry was last brought up to date:
    /// told by the collider, so that a sync need not look at one that did not change.
    bool IsStale = true;
    /// The solver's record of it while it is placed there as a solid.
    std::uint32_t SolidSlot = NoSlot;

    bool IsInWorld() const { return Box != NoBox; }
    /// The collider's own, which follows it at once; the world reads it as of the last sync.
    const ColliderShape& Shape() const { return Source->_shape; }
};

static_assert(sizeof(ColliderEntry) == 64);

} // namespace Corvel
