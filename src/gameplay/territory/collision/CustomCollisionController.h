#pragma once

#include "engine/object/Object.h"
#include "gameplay/territory/collision/CollisionTypes.h"

#include <optional>

namespace Corvel {

class CircleCollider;
class CustomHeadAgent;
class PhysicsBody;
class Player;

/// Binds the `CollisionWorld` to the match while the custom collision feature is on.
// TODO(gameplay/territory/collision): the service, its world and its head agents. Until then the feature is off.
class CustomCollisionController {
public:
    static CustomCollisionController* GetInstance() { return nullptr; }
    Ref<CustomHeadAgent> CreateAgent(Player&, PhysicsBody&, Handle<CircleCollider>, Handle<CircleCollider>) {
        return nullptr;
    }

    std::optional<TrailCastHit> TrailCast(Vector2 /*origin*/, Vector2 /*direction*/, float /*distance*/,
                                          float /*radius*/, TrailOwnerFilter /*filter*/) {
        return std::nullopt;
    }

    bool TrailOverlapsCircle(Vector2 /*center*/, float /*radius*/, TrailOwnerFilter /*filter*/) { return false; }
};

} // namespace Corvel
