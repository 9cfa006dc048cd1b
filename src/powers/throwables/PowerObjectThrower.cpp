/*
 * Throws pooled projectiles, alone or scattered around a point, and keeps track of those still
 * out. `Setup` creates the pools, and every way of throwing ends in `Throw`, which takes a
 * projectile and an optional landing marker and starts the flight. The landing returns the marker
 * and calls `OnImpact`; the projectile itself returns later, when its despawn event reaches
 * `OnProjectileDespawned`. The two active lists hold what is out, so that `DespawnAll` and
 * `Dispose` can reach it.
 */
#include "powers/throwables/PowerObjectThrower.h"

#include "core/services/ServiceController.h"
#include "engine/math/Scalar.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/territory/arena/PlaygroundView.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Corvel {

namespace {

/// How far inside the arena a scattered spot must lie.
constexpr float SpotMargin = 3.f;
constexpr float FullTurn = 360.f;

/// The difference of two bearings, folded into -180..180.
float AngleBetween(float a, float b) {
    // `fmod` keeps the sign of the difference, hence a fold on both sides. Bearings of 350 and 10
    // give 340, then -20, and the result is 20; it always lies between 0 and 180.
    float difference = std::fmod(a - b, FullTurn);
    if (difference > FullTurn / 2.f) {
        difference -= FullTurn;
    } else if (difference < -FullTurn / 2.f) {
        difference += FullTurn;
    }
    return std::abs(difference);
}

/// A spot at a random distance along the bearing, or at the least distance when that lies outside; none when both
/// do.
template <class Inside>
std::optional<Vector2> SpotOnBearing(RandomStream& random, Vector2 origin, float bearing,
                                     const PowerObjectThrower::SpotChoice& choice, const Inside& inside) {
    const Vector2 direction{std::cos(bearing * Math::Deg2Rad), std::sin(bearing * Math::Deg2Rad)};
    // `Distance` is a span on top of the least distance, not the greatest distance: 4 and 6 give
    // spots from 4 up to 10 away.
    const float distance = choice.MinDistance + choice.Distance * static_cast<float>(random.NextDouble());
    if (const Vector2 far = origin + direction * distance; inside(far)) {
        return far;
    }
    if (const Vector2 near = origin + direction * choice.MinDistance; inside(near)) {
        return near;
    }
    return std::nullopt;
}

} // namespace

void PowerObjectThrower::Setup(const Handle<IPlayer>& owner, const PowerObjectThrowerViewConfig& viewConfig,
                               int overridePoolSize) {
    // Takes one draw from the shared stream as a seed; the scatter then uses a stream of its own
    // and leaves the shared one alone.
    _random = RandomStream(Random::Stream().NextBits());
    _owner = owner;
    _config = viewConfig;
    // An override below 1 means that the configured size applies.
    const int poolSize = overridePoolSize >= 1 ? overridePoolSize : viewConfig.poolSize;
    const int ownerId = owner ? owner->ID() : 0;
    _poolParent = Detail::MakePowerPoolContainer("PowerObjectThrower", ownerId);
    if (_config.projectilePrefab) {
        _projectilePool.Init(_config.projectilePrefab, poolSize, "", ownerId, {}, _poolParent);
    }
    if (_config.impactPreview) {
        _impactPreviewPool.Init(_config.impactPreview, poolSize, "", ownerId, {}, _poolParent);
    }
}

void PowerObjectThrower::Dispose() {
    // Unsubscribes before the pools go, so that no projectile calls back into the thrower while it
    // is being torn down. Entries may be empty by now, hence the check.
    for (const Handle<PowerObjectThrowableView>& projectile : _activeThrowables) {
        if (projectile) {
            projectile->OnProjectileDespawned.Unsubscribe(this, &PowerObjectThrower::OnProjectileDespawned);
        }
    }
    _projectilePool.Dispose();
    _impactPreviewPool.Dispose();
    if (_poolParent) {
        Destroy(*_poolParent);
    }
    _activeThrowables.clear();
    _activePreviews.clear();
}

void PowerObjectThrower::ThrowInFrontOfOwner(float distance, const Customize& customize) {
    if (!_owner) {
        return;
    }
    const Node& transform = _owner->Transform();
    const Vector3 target = transform.Position() + transform.Up() * distance;
    const auto arena = ServiceController::TryGet<PlaygroundView>();
    // A target outside the arena cancels the throw; it is not pulled back to the edge. Without an
    // arena nothing is thrown either.
    if (!arena || !arena->IsPositionInside(Vector2{target.x, target.y})) {
        return;
    }
    Throw(transform.Position(), target, customize);
}

void PowerObjectThrower::ThrowAroundOwner(int amount, const Customize& customize) {
    if (_owner) {
        ThrowAroundPosition(_owner->Transform().Position(), amount, customize);
    }
}

std::vector<Vector3> PowerObjectThrower::ChooseSpotsAround(Vector3 center, int amount) {
    return ChooseSpots(_random, center, amount,
                       {.Distance = _config.throwAroundDistance,
                        .MinDistance = _config.throwAroundMinDistance,
                        .AngleBetween = _config.throwAroundAngleBetweenProjectiles,
                        .MinAngleBetween = _config.throwAroundMinAngleBetweenProjectiles,
                        .AngleStep = _config.throwAroundAngleStep,
                        .Iterations = _config.throwAroundIterationPerProjectile,
                        .EdgeMargin = SpotMargin});
}

std::vector<Vector3> PowerObjectThrower::ChooseSpots(RandomStream& random, Vector3 center, int amount,
                                                     const SpotChoice& choice) {
    const auto arena = ServiceController::TryGet<PlaygroundView>();
    // With no arena no spot counts as inside, and the result is empty.
    const auto inside = [&](Vector2 spot) { return arena && arena->IsPositionInside(spot, choice.EdgeMargin); };
    const Vector2 origin{center.x, center.y};
    std::vector<float> bearings;
    std::vector<Vector3> spots;
    for (int projectile = 0; projectile < amount; ++projectile) {
        // Each projectile starts from the full spacing and gives way by one step after every
        // failed attempt, whether the bearing was crowded or the spot lay outside. With 60, a step
        // of 10 and a least angle of 30, the attempts ask for 60, 50, 40, 30 and then 30 again.
        float wanted = choice.AngleBetween;
        for (int attempt = 0; attempt < choice.Iterations; ++attempt) {
            const float bearing = static_cast<float>(random.NextDouble()) * FullTurn;
            const bool crowded =
                std::ranges::any_of(bearings, [&](float taken) { return AngleBetween(bearing, taken) < wanted; });
            // Only bearings that yielded a spot are kept and block later ones. A projectile that
            // runs out of attempts is skipped, so the result can be shorter than `amount`.
            if (const auto spot = crowded ? std::nullopt : SpotOnBearing(random, origin, bearing, choice, inside)) {
                bearings.push_back(bearing);
                spots.emplace_back(spot->x, spot->y, center.z);
                break;
            }
            wanted = std::max(choice.MinAngleBetween, wanted - choice.AngleStep);
        }
    }
    return spots;
}

void PowerObjectThrower::ThrowAroundPosition(Vector3 position, int amount, const Customize& customize) {
    for (const Vector3 spot : ChooseSpotsAround(position, amount)) {
        Throw(position, spot, customize);
    }
}

void PowerObjectThrower::Throw(Vector3 startPosition, Vector3 endPosition, const Customize& customize) {
    // The pool container exists only after `Setup`, so a call before that does nothing.
    if (!_poolParent || !_config.projectilePrefab) {
        return;
    }
    Handle<PowerObjectThrowableImpactPreview> preview;
    if (_config.impactPreview) {
        preview = _impactPreviewPool.Get();
        if (_owner) {
            preview->Setup(*_owner);
        }
        _activePreviews.push_back(preview);
        preview->Owner().SetPosition(endPosition);
        preview->Owner().SetActive(true);
    }
    const Ref<PowerObjectThrowableView> projectile = _projectilePool.Get();
    _activeThrowables.emplace_back(projectile);
    // The speed is constant and the time follows from the distance: 10 units at a speed of 20 take
    // 0.5 seconds. The configured speed must therefore not be zero.
    const float duration = Distance(endPosition, startPosition) / _config.throwSpeed;
    projectile->Setup(_owner, startPosition, duration);
    // Runs after `Setup`, which would otherwise reset what it changes, and which supplies the
    // owner that calls such as `SetExplosionRadius` read.
    if (customize) {
        customize(*projectile);
    }
    projectile->Owner().SetActive(true);
    projectile->OnProjectileDespawned.Subscribe(this, &PowerObjectThrower::OnProjectileDespawned);
    // The callback is stored in the projectile's own tween, so it captures a handle instead of the
    // `Ref`, which would have the projectile keep itself alive.
    const Handle<PowerObjectThrowableView> thrown = projectile;
    projectile->Throw(endPosition, _config.jumpPower, duration, [this, thrown, preview] {
        if (preview) {
            std::erase(_activePreviews, preview);
            _impactPreviewPool.Release(preview);
        }
        if (thrown) {
            thrown->OnImpact();
        }
    });
}

void PowerObjectThrower::OnPowerUpdate(float deltaTime) {
    // Walks a copy, because an update may despawn a projectile and so change the list.
    const auto active = _activeThrowables;
    for (const Handle<PowerObjectThrowableView>& projectile : active) {
        if (projectile) {
            projectile->OnPowerUpdate(deltaTime);
        }
    }
}

void PowerObjectThrower::DespawnAll() {
    if (!_activeThrowables.empty()) {
        // Despawns that finish at once take themselves off the list: walk a copy.
        const auto active = _activeThrowables;
        for (const Handle<PowerObjectThrowableView>& projectile : active) {
            if (projectile) {
                projectile->Despawn();
            }
        }
        // A bomb that is still shrinking leaves the list here but returns to its pool later, when
        // its own event arrives.
        _activeThrowables.clear();
        OnAllProjectileDespawned.Raise();
    }
    // The list is emptied before the markers are released, so none of them remains listed once it
    // is back in the pool.
    for (const Handle<PowerObjectThrowableImpactPreview>& preview : std::exchange(_activePreviews, {})) {
        _impactPreviewPool.Release(preview);
    }
}

void PowerObjectThrower::OnProjectileDespawned(const Handle<PowerObjectThrowableView>& projectile) {
    // The projectile will be thrown again and `Throw` subscribes each time, so a subscription left
    // in place would pile up.
    projectile->OnProjectileDespawned.Unsubscribe(this, &PowerObjectThrower::OnProjectileDespawned);
    std::erase(_activeThrowables, projectile);
    _projectilePool.Release(projectile);
    // Tested after the erase, so the last projectile to go raises the event.
    if (_activeThrowables.empty()) {
        OnAllProjectileDespawned.Raise();
    }
}

} // namespace Corvel
