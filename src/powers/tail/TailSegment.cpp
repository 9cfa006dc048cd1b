/*
 * Shows, moves and hides one link of a tail. Appear and Disappear scale the model and swap the
 * effects, and each leaves a delayed call that settles the final state. _shouldTrailBeVisible
 * holds whether the segment is meant to be seen; MoveTowards turns it into the node's active
 * state, so a segment has to be kept moving to follow that flag.
 */
#include "powers/tail/TailSegment.h"

#include "engine/math/Scalar.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

namespace Corvel {

namespace {

/// Closer than this, a segment stays where it is.
constexpr float ArrivedDistance = 0.01f;
/// Where a segment rests on the ground, when it is not carried over a jump.
constexpr float GroundHeight = 0.f;

void SetActive(const Handle<Node>& node, bool active) {
    if (node) {
        node->SetActive(active);
    }
}

} // namespace

Vector3 TailSegment::Position() const {
    return Owner().Position();
}

void TailSegment::SetEffects(bool spawn, bool loop, bool despawn) const {
    SetActive(_spawnVfx, spawn);
    SetActive(_loopVfx, loop);
    SetActive(_despawnVfx, despawn);
}

void TailSegment::SetupHidden() {
    _shouldTrailBeVisible = false;
    SetEffects(false, false, false);
    Owner().SetActive(false);
}

void TailSegment::Appear(int index) {
    // A disappearance still under way would switch the segment off shortly after it came back.
    _despawnTween.Kill();
    TakeNotedTurn();
    Owner().SetActive(true);
    _shouldTrailBeVisible = true;
    _isSuppressed = false;
    Owner().SetName(fmt::format("Segment {}", index));
    SetEffects(true, false, false);
    if (_model) {
        Tween::KillAll(*_model);
        Tween::Scale(*_model, 1.f, _spawnVfxDuration).From(0.f).Ease(Ease::OutBack);
    }
    _spawnTween.Kill();
    _spawnTween = DelayCall(_spawnVfxDuration, [this] { SetEffects(false, true, false); });
}

void TailSegment::Disappear() {
    _spawnTween.Kill();
    SetEffects(false, false, true);
    if (_model) {
        Tween::KillAll(*_model);
        Tween::Scale(*_model, 0.f, _despawnVfxDuration).Ease(Ease::InBack);
    }
    _despawnTween.Kill();
    _despawnTween = DelayCall(_despawnVfxDuration, [this] {
        SetEffects(false, false, false);
        Disable();
    });
}

void TailSegment::InstantDisappear() {
    _spawnTween.Kill();
    _despawnTween.Kill();
    SetEffects(false, false, false);
    Disable();
}

void TailSegment::Disable() {
    _shouldTrailBeVisible = false;
    // Clears the memory of a suppression too, so that lifting it later cannot bring back a segment
    // that has gone.
    _isSuppressed = false;
    Owner().SetActive(false);
}

void TailSegment::MoveTowards(Vector3 targetPosition, bool flattenHeight, bool isFollowed) {
    if (flattenHeight) {
        targetPosition.z = GroundHeight;
    }
    const Vector3 old = Owner().Position();
    const float step = Distance(old, targetPosition);
    // This returns before the active state is touched, so a revealed segment stays hidden until it
    // really moves.
    if (step < ArrivedDistance) {
        return;
    }
    // Only its own switch hides it. Switched on, it first faces as it did, for whatever that wakes.
    const bool shows = _shouldTrailBeVisible && step < WarpDistance;
    const bool isLookedAt = shows || isFollowed;
    if (isLookedAt) {
        TakeNotedTurn();
    }
    Owner().SetActive(shows);
    _notedTurn = Vector2(old.x - targetPosition.x, old.y - targetPosition.y);
    if (isLookedAt) {
        TakeNotedTurn();
    }
    // A warp still moves the segment, only hidden, so the next ordinary step shows it at the new
    // place.
    Owner().SetPosition(targetPosition);
}

void TailSegment::TakeNotedTurn() {
    if (const std::optional<Vector2> turn = std::exchange(_notedTurn, std::nullopt)) {
        // The noted way points backwards, and the added 90 degrees make the node's up axis point
        // forwards. A move along +y notes (0, -1), giving -90 + 90 = 0 degrees; a move along +x
        // gives 180 + 90 = 270.
        const float degrees = std::atan2(turn->y, turn->x) * Math::Rad2Deg + 90.f;
        Owner().SetEulerAngles({0.f, 0.f, degrees});
    }
}

void TailSegment::SetOwnerColliders(std::span<const Handle<Collider>> colliders) {
    // The former colliders are let go first, so that one missing from the new set collides again.
    if (_collider) {
        for (const Handle<Collider>& previous : _ownerColliders) {
            if (previous) {
                _collider->IgnoreCollision(*previous, /*ignore=*/false);
            }
        }
    }
    _ownerColliders.assign(colliders.begin(), colliders.end());
    RefreshIgnoredOwner();
}

void TailSegment::IgnoreOwnerForGood(std::span<const Handle<Collider>> colliders) {
    for (const Handle<Collider>& owner : colliders) {
        if (_collider && owner) {
            _collider->IgnoreCollisionForGood(*owner);
        }
    }
}

void TailSegment::RefreshIgnoredOwner() {
    if (!_collider) {
        return;
    }
    for (const Handle<Collider>& owner : _ownerColliders) {
        // Colliders that are off are passed over, and those already ignored are not set again, so
        // this can run at each fixed step.
        if (owner && owner->IsActiveAndEnabled() && !_collider->Ignores(*owner)) {
            _collider->IgnoreCollision(*owner);
        }
    }
}

void TailSegment::SetSuppressed(bool suppressed) {
    if (suppressed) {
        // A second suppression in a row finds the visible flag already false, and the |= keeps
        // what the first one noted.
        _isSuppressed |= _shouldTrailBeVisible;
        _shouldTrailBeVisible = false;
        Owner().SetActive(false);
        return;
    }
    // Only what the suppression hid comes back: a segment that had gone stays gone.
    _shouldTrailBeVisible |= std::exchange(_isSuppressed, false);
}

} // namespace Corvel
