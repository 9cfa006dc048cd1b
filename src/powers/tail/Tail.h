#pragma once

#include "core/async/VandorBehaviour.h"
#include "engine/async/Task.h"
#include "engine/math/Vector.h"

#include <functional>
#include <vector>

namespace Corvel {

class CharacterController;
class Collider;
class IPlayer;
class TailSegment;

/// A chain of solid segments that trails its player along the very path it drove, one segment to each unit of path.
/// Other players bump into it; the first segments let the owner through. While it shows, the train of the owner's
/// victims hangs behind its last segment.
class Tail final : public VandorBehaviour {
public:
    /// A new point of the path is kept once the head is this far from the last one.
    static constexpr float MaximalPointsDistance = 1.5f;
    static constexpr float JumpPathPointDistance = 0.25f;
    static constexpr float DistanceBetweenSegments = 1.f;
    static constexpr int EstimatedPointsBetweenSegments = 4;
    /// Segments that never stop their owner, however it moves.
    static constexpr int OwnerIgnoredSegments = 2;
    static constexpr float SegmentAnimStep = 0.05f;
    /// Before each segment, when the tail comes back with a respawn.
    static constexpr float SegmentAnimLongerStep = 0.1f;

    using SegmentTemplate = std::function<Ref<TailSegment>(Node& parent)>;

    /// A tail of rocks.
    static Ref<Tail> BuildRockTail(Node& parent);
    static Ref<Tail> BuildFireTail(Node& parent);

    bool IsRunning() const { return _isRunning; }
    const std::vector<Handle<TailSegment>>& Segments() const { return _segments; }

    /// Builds the segments, hidden.
    void Setup(CharacterController& characterController, int segmentsCount,
               std::function<void(TailSegment&)> onSegmentCreated = {});
    void Show(bool revive);
    void Hide();
    /// Hides every segment at once, as when the owner dies.
    void InstantDisappear();
    /// Destroys the segments and this tail.
    void DestroySegments();
    /// For tunnels: hides the segments quickly, from the last.
    void HideFast(float stepSeconds);
    void RevealAfterHide();
    void HandlePlayerScaleChange(float oldScale, float newScale);

private:
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnFixedStep() override;
    void OnDisable() override;
    void OnDestroy() override;

    Handle<IPlayer> OwnerPlayer() const;
    void OnTrailColliderPointAdded(Vector3 point);
    void ApplyOwnerIgnore(bool jumping);
    Vector3 Anchor(const IPlayer& owner, bool jumping) const;
    void RebuildStraightPath(Vector3 anchor, Vector3 up);
    void RecordPath(Vector3 anchor, bool jumping);
    /// `followed` is what the owner's train follows.
    void PlaceSegments(Vector3 anchor, Vector3 up, bool jumping, const Node* followed);
    void UpdateObstacles(const IPlayer& owner) const;
    void SetTrainCarTrailsVisible(bool visible) const;
    void ResetWagonTarget() const;
    void StopTransition();
    Task<> AppearRoutine(bool revive);
    Task<> DisappearRoutine();
    Task<> HideFastRoutine(float stepSeconds);

    SegmentTemplate _segmentTemplate;
    std::vector<Vector3> _playerPositions;
    std::vector<Handle<TailSegment>> _segments;
    Handle<CharacterController> _characterController;
    Task<> _transition;
    Task<> _hideFast;
    float _currentPlayerScale = 1.f;
    std::vector<Handle<Collider>> _ownerColliders;
    bool _ignoreOwnerOnJump = false;
    bool _wasJumping = false;
    float _obstacleRadius = 0.f;
    bool _isRunning = false;
};

} // namespace Corvel
