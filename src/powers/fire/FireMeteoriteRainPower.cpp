/*
 * Rains meteorites round the power's owner: activation chooses landing spots, takes a pooled view
 * for each, and throws them one after another. A view's whole life is a single tween sequence,
 * from marker through fall and impact to burn-out, and at its end the view goes back to the pool
 * through the callback it got in Setup. Setup has to precede Throw, because the sequence reads the
 * radius stored there.
 */
#include "powers/fire/FireMeteoriteRainPower.h"

#include "engine/data/Numbers.h"
#include "engine/math/Scalar.h"
#include "engine/physics/CircleCollider.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "powers/core/PowerKillerCollider.h"
#include "powers/throwables/PowerObjectThrower.h"

#include <cmath>

namespace Corvel {

void FireMeteoriteView::Setup(const Handle<IPlayer>& owner, Vector3 position, float radius,
                              std::function<void(const Handle<FireMeteoriteView>&)> onDespawn) {
    Owner().SetPosition(position);
    _onDespawn = std::move(onDespawn);
    _radius = radius;
    // A pooled view still carries the state of its last throw, so scales, visibility and colliders
    // all go back to their starting values here.
    _previewContainer->SetLocalScale(Vector3(0.f));
    _previewIndicator->SetLocalScale(Vector3(0.f));
    _meteoriteGroup->SetActive(false);
    _meteoriteGroup->SetLocalScale(Vector3(0.f));
    _explosionGroup->SetActive(false);
    // The explosion gets its final size now, since Throw only switches it on and off.
    _explosionGroup->SetLocalScale(Vector3(radius));
    _powerKiller->Setup(owner, DeathReason::fire_meteorites_rain_power, /*collideOnTrails=*/false,
                        /*checkOverlapBeforeTakingZone=*/false, /*killOwner=*/false, /*isTakingTerritory=*/false,
                        /*safeZoneOnKill=*/false, /*connectorOnKill=*/false, nullptr);
    _circleCollider->SetRadius(radius);
    if (_customCollider) {
        _customCollider->Radius = radius;
    }
    SetColliderEnabled(false);
}

// Keeps both colliders in step; the custom one is optional, so it is tested first.
void FireMeteoriteView::SetColliderEnabled(bool enabled) const {
    _circleCollider->SetEnabled(enabled);
    if (_customCollider) {
        _customCollider->SetEnabled(enabled);
    }
}

void FireMeteoriteView::Throw(float delay, float hitDelay) {
    // Ends any sequence still running, whose callbacks would otherwise switch this throw's rock
    // and collider at the wrong moments.
    _throwSequence.Kill();
    _previewContainer->SetLocalScale(Vector3(0.f));
    _previewIndicator->SetLocalScale(Vector3(0.f));
    _meteoriteGroup->SetLocalPosition(FallOffset);
    _explosionGroup->SetActive(false);
    // Times count from the call. With a delay of 0.4 and a hit delay of 0.8, the marker is full at
    // 0.6, the impact comes at 1.4 and the burning ends at 1.4 + 0.2 + 1 = 2.6 seconds.
    const float marked = delay + MarkerSeconds;
    const float impact = marked + hitDelay;
    _throwSequence =
        Tween::Sequence()
            .Insert(delay, Tween::Scale(*_previewContainer, 2.f * _radius, MarkerSeconds).Ease(Ease::OutBack))
            .InsertCallback(marked, this,
                            [this] {
                                // Shrunk to nothing before it is shown, so that the rock grows in
                                // from zero during the first fifth of its fall: 0.16 of 0.8
                                // seconds.
                                _meteoriteGroup->SetLocalScale(Vector3(0.f));
                                _meteoriteGroup->SetActive(true);
                            })
            .Insert(marked, Tween::Scale(*_previewIndicator, 1.f, hitDelay).Ease(Ease::Linear))
            .Insert(marked, Tween::LocalMove(*_meteoriteGroup, Vector3(0.f), hitDelay).Ease(Ease::Linear))
            .Insert(marked, Tween::Scale(*_meteoriteGroup, _radius, hitDelay / 5.f).Ease(Ease::Linear))
            .InsertCallback(impact, this,
                            [this] {
                                _meteoriteGroup->SetActive(false);
                                _explosionGroup->SetActive(true);
                                SetColliderEnabled(true);
                            })
            .Insert(impact, Tween::Scale(*_previewContainer, 0.f, MarkerSeconds))
            .InsertCallback(impact + MarkerSeconds + BurnSeconds, this, [this] {
                // The callback comes last: once released, the view may be taken for another throw,
                // so its collider, explosion and sequence must be finished with by then.
                SetColliderEnabled(false);
                _explosionGroup->SetActive(false);
                _throwSequence = {};
                if (_onDespawn) {
                    _onDespawn(*this);
                }
            });
}

std::string FireMeteoriteRainPowerSettings::UpgradableParameterValue() const {
    return Numbers::Format(MeteoriteAmount, "#");
}

const FireMeteoriteRainPowerViewConfig& FireMeteoriteRainPower::View() const {
    // Static, so that the returned reference stays valid when the power has no view configuration.
    static const FireMeteoriteRainPowerViewConfig none;
    return ViewConfig() ? *ViewConfig() : none;
}

float FireMeteoriteRainPower::TrackingDelay() const {
    // Three meteorites have two gaps between them, so the defaults give 0.8 + 0.4 * 2 + 1 = 2.6
    // seconds.
    return View().HitDelay + View().MeteoritesDelay * static_cast<float>(Settings().MeteoriteAmount - 1) + 1.f;
}

void FireMeteoriteRainPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    const Handle<IPlayer> owner = Owner();
    if (owner && View().MeteoriteViewPrefab) {
        _meteoritePool.Init(View().MeteoriteViewPrefab, Settings().MeteoriteAmount, "FireMeteorites", owner->ID());
    }
    // A negative amount would turn into a huge unsigned size, so it counts as zero.
    _pointsBuffer.reserve(static_cast<std::size_t>(std::max(0, Settings().MeteoriteAmount)));
    _random = RandomStream(Random::Stream().NextBits());
}

// Switching off returns early and stops nothing here: meteorites already thrown play out their own
// sequences, and the points of the last activation stay readable.
void FireMeteoriteRainPower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    const Handle<IPlayer> owner = Owner();
    if (!isActive || !owner || _meteoritePool.Count() == 0) {
        return;
    }
    const FireMeteoriteRainPowerViewConfig& view = View();
    const Vector3 origin = owner->Transform().Position();
    const std::vector<Vector3> spots =
        PowerObjectThrower::ChooseSpots(_random, origin, Settings().MeteoriteAmount,
                                        {.Distance = view.Distance,
                                         .MinDistance = view.MinDistance,
                                         .AngleBetween = view.AngleBetweenProjectiles,
                                         .MinAngleBetween = view.MinAngleBetweenProjectiles,
                                         .AngleStep = view.AngleStep,
                                         .Iterations = view.IterationPerProjectile,
                                         .EdgeMargin = 2.f * view.Radius});
    _pointsBuffer.clear();
    float delay = 0.f;
    // The despawn callback keeps a handle and tests it, because a meteorite may finish when there
    // is no longer a power to release it to.
    const Handle<FireMeteoriteRainPower> self(*this);
    for (const Vector3 spot : spots) {
        // Degrees from the x axis, between -180 and 180; a spot straight along positive y from the
        // owner gives 90.
        const float bearing = std::atan2(spot.y - origin.y, spot.x - origin.x) * Math::Rad2Deg;
        _pointsBuffer.emplace_back(spot, bearing);
        const Ref<FireMeteoriteView> meteorite = _meteoritePool.Get();
        meteorite->Setup(owner, spot, view.Radius, [self](const Handle<FireMeteoriteView>& done) {
            if (self) {
                self->_meteoritePool.Release(done);
            }
        });
        meteorite->Owner().SetActive(true);
        meteorite->Throw(delay, view.HitDelay);
        // With the default gap, three meteorites start at 0, 0.4 and 0.8 seconds.
        delay += view.MeteoritesDelay;
    }
}

void FireMeteoriteRainPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    _meteoritePool.Dispose();
}

} // namespace Corvel
