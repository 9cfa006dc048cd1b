#pragma once

#include "engine/math/Extent.h"

#include <cstddef>
#include <cstdint>

namespace Corvel {

class Collider;
class Node;
class ColliderShape;
class PhysicsBody;

/// What the world knows of an enabled collider, as of the last sync.
///
/// What the walks over every collider in each step read fills the first cache line, and the broad phase's share the
/// second, so that a step touches one line of each entry that did not change.
struct alignas(64) ColliderEntry {
    Collider* Source = nullptr;
    PhysicsBody* Body = nullptr;
    const ColliderShape* Shape = nullptr;
    /// The collider's node and its transform's version when the entry was last brought up to date; none before.
    const Node* Owner = nullptr;
    std::uint64_t FormRevision = 0;
    Vector2 Origin{};
    std::uint32_t TransformVersion = 0;
    /// In the broad phase: not while it has no shape, or its body is not simulated.
    bool IsPlaced = false;
    /// Placed in the solver since it was last taken out. It may have gone with its body all the same.
    bool MayBeSolid = false;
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

    /// Rises with each collider that is enabled. All that has an order goes by it, never by address.
    std::uint64_t Id = 0;
    /// The broad phase's: the shape's bounds with a margin, the cells of its grid that they reach into, and the last
    /// query that looked at the entry.
    struct CellRange {
        Vector2Int First{};
        Vector2Int Last{-1};
    };
    Extent Bounds{};
    CellRange Cells{};
    std::uint32_t LastQuery = 0;

    bool IsInWorld() const { return IsPlaced; }
};

static_assert(offsetof(ColliderEntry, Bounds) == 64);

} // namespace Corvel
