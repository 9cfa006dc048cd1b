#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Object.h"
#include "utils/pooling/FrustumPoolLease.h"

#include <functional>
#include <optional>

namespace Corvel {

class Node;
class PlayerHudView;
class PlayerHudViewsPool;

/// Holds a name tag for one player, for as long as that player is in view.
class PlayerHudLease {
public:
    using Hook = std::function<void(PlayerHudView&)>;

    /// The box around a player that must be in view.
    static constexpr Vector3 FrustumBoundsSize{11.3f, 11.3f, 1.3f};

    PlayerHudLease(Handle<Node> followTarget, Hook onRented, Hook onReleased);

    Handle<PlayerHudView> Instance() const;
    /// Does nothing without a pool, or when it has one already.
    void Ensure(const Handle<PlayerHudViewsPool>& pool);
    /// May be called every frame.
    void Tick(bool visible);
    /// Gives the tag back, and forgets the pool.
    void Release();

private:
    Handle<Node> _followTarget;
    Hook _onRented;
    Hook _onReleased;
    std::optional<FrustumPoolLease<PlayerHudView>> _lease;
};

} // namespace Corvel
