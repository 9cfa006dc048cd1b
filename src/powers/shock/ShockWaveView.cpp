/*
 * Plays one wave from a point: it grows a container whose scale is the radius, with the ring and
 * the killer inside, and then cuts the disc out of the other zones. Setup must run before
 * Activate, as it stores the owner, radius and duration and configures the killer. Activate resets
 * the last run and takes one of two paths: a tweened one when the wave can be seen, or an
 * immediate one that skips the growth. Both end in CutZone, which reuses a point buffer kept by
 * the view.
 */
#include "powers/shock/ShockWaveView.h"

#include "engine/scene/Node.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/match/player/PlayerBase.h"
#include "gameplay/territory/geometry/GameplayBuffers.h"
#include "gameplay/territory/zones/ZoneUtilities.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "gameplay/vfx/utilities/VFXUtilities.h"
#include "gameplay/vfx/utilities/VfxSortingLayerController.h"
#include "powers/core/PowerKillerCollider.h"
#include "powers/shield/ShieldedAreaHelpers.h"
#include "utils/geometry/VectorExtends.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

/// The spacing of the points of the cut circle.
constexpr float CirclePointSpacing = 0.12f;
constexpr int SmallCirclePoints = 15;
/// A distant wave leaves its killer out this long, in real time.
constexpr float InstantKillWindow = 0.1f;
// The share of the wave's duration that a wave without an aftermath waits, on top of one full
// duration, before it is hidden.
constexpr float FadeShare = 0.5f;

// The count grows with the radius, with a floor for small circles. A radius of 5 gives 5 / 0.12 +
// 1 = 42.67, rounded up to 43; a radius of 1.5 gives 14, which is under 16 and becomes 15.
int CirclePointCount(float radius) {
    const int count = static_cast<int>(std::ceil(radius / CirclePointSpacing + 1.f));
    return count < 16 ? SmallCirclePoints : count;
}

} // namespace

float ShockWaveView::CurrentRadius() const {
    // The ring and the killer's trigger have radius 1 inside the container, so its scale is the
    // wave's radius.
    return _container ? _container->LocalScale().x : 0.f;
}

void ShockWaveView::Setup(Handle<IPlayer> owner, float targetRadius, float duration, bool killByTrail,
                          DeathReason deathReason, bool adaptSimulationSpeed) {
    _owner = std::move(owner);
    _targetRadius = targetRadius;
    // The floor keeps the division for the simulation speed below finite when the duration is
    // zero. A duration of 0.5 gives a speed of 2.
    _duration = std::max(duration, 0.001f);
    // The killer and the container are used without a test, so the template must have set both.
    _powerKillerCollider->Setup(_owner, deathReason, /*collideOnTrails=*/killByTrail,
                                /*checkOverlapBeforeTakingZone=*/true, /*killOwner=*/false,
                                /*isTakingTerritory=*/true, /*safeZoneOnKill=*/false, /*connectorOnKill=*/true,
                                Owner());
    _container->SetActive(false);
    _container->SetLocalScale(Vector3(0.f));
    if (_aftermathContainer) {
        _aftermathContainer->SetActive(false);
        _aftermathContainer->SetLocalScale(Vector3(0.f));
    }
    if (_shockWaveEffect && _owner) {
        _shockWaveEffect->ApplyVfxColors(_owner->VfxColorProvider());
        if (adaptSimulationSpeed) {
            _shockWaveEffect->SetSimulationSpeed(1.f / _duration);
        }
    }
    // Room for the whole circle is set aside up front, so that a cut need not grow the buffer in
    // the middle of play.
    _shockWavePointsBuffer.reserve(static_cast<std::size_t>(CirclePointCount(targetRadius)));
}

// The killer has its own node under the container, so it can be switched off while the ring stays
// in view.
void ShockWaveView::SetKillerShown(bool shown) const {
    if (_powerKillerCollider) {
        _powerKillerCollider->Owner().SetActive(shown);
    }
}

void ShockWaveView::Activate(Vector3 origin) {
    // A wave still in progress is stopped first; its remaining callbacks would otherwise cut the
    // zone or hide the container in the middle of the new run.
    if (_sequence.IsPlaying()) {
        _sequence.Kill();
    }
    Owner().SetPosition(origin);
    _container->SetLocalScale(Vector3(0.f));
    _container->SetActive(true);
    SetKillerShown(true);
    if (_aftermathContainer) {
        _aftermathContainer->SetLocalScale(Vector3(0.f));
        _aftermathContainer->SetActive(false);
    }
    if (_sortingLayerController) {
        _sortingLayerController->SetSortingLayer(origin);
    }
    // Only the look depends on this: the owner's own screen, or a wave near the main player, gets
    // the animation, and any other wave still kills and cuts.
    const bool isSeen = (_owner && _owner->IsLocalPlayer()) || VFXUtilities::IsCloseToMainPlayer(origin, _targetRadius);
    if (isSeen) {
        PlayAnimated();
    } else {
        ResolveAtOnce();
    }
}

void ShockWaveView::PlayAnimated() {
    // The order matters: the ring grows to full size, the killer is switched off, and only then is
    // the disc cut, so nobody is killed by a ring that has finished growing.
    Tween sequence = Tween::Sequence()
                         .AppendCallback(this,
                                         [this] {
                                             if (_shockWaveEffect) {
                                                 _shockWaveEffect->Play();
                                             }
                                         })
                         .Append(Tween::Scale(*_container, _targetRadius, _duration).Ease(Ease::OutSine))
                         .AppendCallback(this, [this] {
                             SetKillerShown(false);
                             CutZone();
                         });
    if (_aftermathContainer) {
        // Limited to the wave's duration so that the start time cannot be negative. With a
        // duration of 0.5, an opening of 0.2 starts at 0.3 and ends with the growth, while one of
        // 0.8 is cut to 0.5 and starts at 0.
        const float open = std::min(_aftermathOpenDuration, _duration);
        sequence.InsertCallback(_duration - open, this, [this] { _aftermathContainer->SetActive(true); })
            .Insert(_duration - open, Tween::Scale(*_aftermathContainer, 1.f, open).Ease(_aftermathOpenEase));
    } else {
        // With a duration of 0.5 the waits are 0.25 and 0.5, so the ring is hidden 0.75 after the
        // cut and 1.25 after the start.
        sequence.AppendInterval(FadeShare * _duration).AppendInterval(_duration).AppendCallback(this, [this] {
            _container->SetActive(false);
            if (_shockWaveEffect) {
                _shockWaveEffect->Stop();
            }
        });
    }
    _sequence = sequence.Target(*this);
}

void ShockWaveView::ResolveAtOnce() {
    // The container jumps to its full size before the killer is enabled, so the trigger covers the
    // whole disc for its short window.
    _container->SetLocalScale(Vector3(_targetRadius));
    SetKillerShown(true);
    CutZone();
    DelayCall(InstantKillWindow, [this] { SetKillerShown(false); });
    if (_aftermathContainer) {
        _aftermathContainer->SetLocalScale(Vector3(1.f));
        _aftermathContainer->SetActive(true);
    }
}

void ShockWaveView::Deactivate() {
    if (_aftermathContainer) {
        _aftermathContainer->SetActive(false);
    }
}

void ShockWaveView::CutZone() {
    // An owner that is gone, or is not a PlayerBase, leaves every zone uncut.
    if (auto* owner = _owner ? dynamic_cast<PlayerBase*>(_owner.Get()) : nullptr) {
        const Vector3 position = Owner().Position();
        CutCircleFromOthers(*owner, position, _targetRadius, _shockWavePointsBuffer);
    }
}

// The buffer is the caller's scratch space: it is filled with the circle and handed back empty,
// with its capacity kept for the next cut.
void ShockWaveView::CutCircleFromOthers(PlayerBase& owner, Vector3 position, float radius,
                                        std::vector<Vector2>& buffer) {
    auto shielded = GameplayBuffers::Vector2ListPool.Fetch();
    const Vector2 center{position.x, position.y};
    VectorExtends::GetCirclePointsNonAlloc(buffer, CirclePointCount(radius), center, radius);
    const bool cutByShields =
        ShieldedAreaHelpers::CutShieldedAreasFromShape(position, radius, buffer, owner.ID(), shielded);
    const int excluded[] = {owner.ID()};
    // The shielded outline is used only when the helper reports that it cut something; otherwise
    // the plain circle goes in. The owner's ID is excluded, so the wave never cuts the zone of the
    // player who released it.
    ZoneUtilities::CutZone(center, cutByShields ? PointSpan(shielded) : PointSpan(buffer), Handle<PlayerBase>(owner),
                           excluded);
    buffer.clear();
}

} // namespace Corvel
