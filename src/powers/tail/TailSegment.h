#pragma once

#include "core/async/VandorBehaviour.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

#include <optional>
#include <span>
#include <vector>

namespace Corvel {

class BoxCollider;
class Collider;

/// One link of a tail: a solid that other players bump into, with an effect for showing up, staying and going.
class TailSegment final : public VandorBehaviour {
public:
    /// A step this long or longer is a jump of the owner (a respawn, a teleport), and is not shown.
    static constexpr float WarpDistance = 3.f;

    /// A rock.
    static Ref<TailSegment> BuildRock(Node& parent);
    /// A flame that burns whoever touches it, with a killer that its power sets up.
    static Ref<TailSegment> BuildFlame(Node& parent);

    Vector3 Position() const;
    float DespawnVfxDuration() const { return _despawnVfxDuration; }
    const Handle<BoxCollider>& GetCollider() const { return _collider; }
    bool IgnoresOwner() const { return !_ownerColliders.empty(); }

    /// Inactive, not shown, every effect off.
    void SetupHidden();
    void Appear(int index);
    void Disappear();
    void InstantDisappear();
    /// Moves it there, facing the way that it went. One that is off and not followed only notes the turn, and takes it
    /// when it shows or is followed: nothing else looks at how it faces.
    void MoveTowards(Vector3 targetPosition, bool flattenHeight, bool isFollowed);
    /// Before the owner's train follows it.
    void TakeNotedTurn();
    /// Empty to stop ignoring them.
    void SetOwnerColliders(std::span<const Handle<Collider>> colliders);
    /// Lets the owner through for as long as both are there, before the segment is first shown.
    void IgnoreOwnerForGood(std::span<const Handle<Collider>> colliders);
    /// Hidden at once; unsuppressed, it shows again at its next move.
    void SetSuppressed(bool suppressed);
    /// Tells the physics again to let the owner through.
    void RefreshIgnoredOwner();

private:
    void SetEffects(bool spawn, bool loop, bool despawn) const;
    void Disable();

    /// Grows in as the segment appears, and shrinks away as it goes.
    Handle<Node> _model;
    Handle<Node> _spawnVfx;
    float _spawnVfxDuration = 0.25f;
    Handle<Node> _loopVfx;
    Handle<Node> _despawnVfx;
    float _despawnVfxDuration = 0.25f;
    Handle<BoxCollider> _collider;
    bool _shouldTrailBeVisible = false;
    /// Hidden by a tunnel while it was shown.
    bool _isSuppressed = false;
    std::vector<Handle<Collider>> _ownerColliders;
    /// The way of the last move that it has not turned to, from where it went to where it was.
    std::optional<Vector2> _notedTurn;
    Tween _spawnTween;
    Tween _despawnTween;
};

} // namespace Corvel
