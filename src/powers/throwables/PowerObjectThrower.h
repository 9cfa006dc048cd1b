#pragma once

#include "engine/math/Random.h"
#include "engine/object/Event.h"
#include "powers/effects/PowerElementPool.h"
#include "powers/throwables/PowerObjectThrowableImpactPreview.h"
#include "powers/throwables/PowerObjectThrowableView.h"
#include "powers/throwables/PowerObjectThrowerViewConfig.h"

#include <functional>
#include <vector>

namespace Corvel {

class IPlayer;

/// Throws a power's projectiles from its owner to spots on the arena, each on an arc at a steady speed, with a marker
/// where it will land; tells the power when the last of them is gone.
class PowerObjectThrower final : public Object {
public:
    using Customize = std::function<void(PowerObjectThrowableView&)>;

    /// Raised each time a despawn leaves no projectile out.
    Event<> OnAllProjectileDespawned;

    /// A pool size of 1 or more replaces the configured one.
    void Setup(const Handle<IPlayer>& owner, const PowerObjectThrowerViewConfig& viewConfig, int overridePoolSize = 0);
    void Dispose();

    /// Along the owner's facing; nothing when the spot lies outside the arena.
    void ThrowInFrontOfOwner(float distance, const Customize& customize = {});
    void ThrowAroundOwner(int amount, const Customize& customize = {});
    /// Scatters them around the point, apart from one another; fewer when there is no room.
    void ThrowAroundPosition(Vector3 position, int amount, const Customize& customize = {});
    void Throw(Vector3 startPosition, Vector3 endPosition, const Customize& customize = {});

    void OnPowerUpdate(float deltaTime);
    void DespawnAll();

    const std::vector<Handle<PowerObjectThrowableView>>& ActiveThrowables() const { return _activeThrowables; }
    /// The spots of a throw around a point, drawn as the throw draws them.
    std::vector<Vector3> ChooseSpotsAround(Vector3 center, int amount);

    /// How spots are scattered around a point: each at a random bearing, apart from the others by an angle that gives
    /// a little after each failed attempt, at a random distance, or nearer when that lies outside the arena.
    struct SpotChoice {
        float Distance = 8.f;
        float MinDistance = 6.f;
        float AngleBetween = 40.f;
        float MinAngleBetween = 30.f;
        float AngleStep = 2.f;
        int Iterations = 5;
        /// How far inside the arena's edge a spot must lie.
        float EdgeMargin = 0.f;
    };
    /// Up to `amount` spots; one whose attempts all fail is left out.
    static std::vector<Vector3> ChooseSpots(RandomStream& random, Vector3 center, int amount, const SpotChoice& choice);

private:
    void OnProjectileDespawned(const Handle<PowerObjectThrowableView>& projectile);

    RandomStream _random;
    Handle<IPlayer> _owner;
    PowerObjectThrowerViewConfig _config;
    std::vector<Handle<PowerObjectThrowableView>> _activeThrowables;
    std::vector<Handle<PowerObjectThrowableImpactPreview>> _activePreviews;
    Handle<Node> _poolParent;
    PowerElementPool<PowerObjectThrowableView> _projectilePool;
    PowerElementPool<PowerObjectThrowableImpactPreview> _impactPreviewPool;
};

} // namespace Corvel
