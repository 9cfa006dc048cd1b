#pragma once

#include "engine/math/Vector.h"

#include <cstdint>

namespace Corvel {

/// What a trigger is, and what it senses: bits to combine.
namespace CollisionCategory {
constexpr int None = 0;
constexpr int Head = 1;
constexpr int LocalTrail = 2;
constexpr int BotTrail = 4;
constexpr int Border = 8;
constexpr int Mine = 16;
constexpr int Pickup = 32;
constexpr int Shield = 64;

constexpr int Trails = LocalTrail | BotTrail;
/// The categories that only triggers carry.
constexpr int TriggerCategories = ~(Head | Trails | Border);
} // namespace CollisionCategory

enum class EntityKind : std::uint8_t { Trail, Zone };

enum class TrailOwnerFilter : std::uint8_t { None = 0, LocalPlayer = 1, Bots = 2, All = 3 };

constexpr int LocalPlayerOwnerId = 1;

struct CollisionHit {
    int OwnerId = 0;
    EntityKind Kind = EntityKind::Trail;
    Vector2 ContactPoint{};
};

/// A trail that a cast ran into.
struct TrailCastHit {
    int OwnerId = 0;
    Vector2 ContactPoint{};
    float Distance = 0.f;
};

struct TrailEnterHit {
    int HeadOwner = 0;
    int TrailOwner = 0;
    Vector2 ContactPoint{};
};

/// A trigger, and something that it began or ceased to touch.
struct TriggerPair {
    int Trigger = 0;
    /// The other's `CollisionCategory` bits.
    int Kind = 0;
    /// The owner of the head or trail, the handle of the other trigger, or zero for the border.
    int Other = 0;
    /// Zero on exit.
    Vector2 Point{};
};

} // namespace Corvel
