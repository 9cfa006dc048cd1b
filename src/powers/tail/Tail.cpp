/*
 * Drags a chain of segments along the path its owner took. Setup comes first and builds them
 * hidden; updates then record the owner's position at the head of a list of points, newest first,
 * and lay the segments along it, shown or not. Show and Hide share one transition that switches
 * segments one by one and hands the owner's train from one to the next, while HideFast suppresses
 * them separately. Late updates copy the chain into the custom collision world.
 */
#include "powers/tail/Tail.h"

#include "characters/CharacterController.h"
#include "core/services/ServiceController.h"
#include "engine/async/Waits.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "gameplay/arena/train/IEnemyTrain.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/territory/collision/CustomCollisionController.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "powers/core/PowersController.h"
#include "powers/tail/TailSegment.h"
#include "skins/view/SkinView.h"

#include <algorithm>

namespace Corvel {

namespace {

/// Where the head of the path lies when the owner is on the ground.
constexpr float GroundHeight = 0.f;
/// A step of the fast hide is never shorter than this.
constexpr float MinimalHideFastStep = 0.001f;

Vector3 Flat(Vector3 v) {
    return {v.x, v.y, 0.f};
}

/// Makes the owner's train follow the segment.
void Lead(IPlayer& owner, TailSegment& segment) {
    // A segment that was off may hold a turn it has not made yet, and the train is about to follow
    // its node.
    segment.TakeNotedTurn();
    owner.SetInitialWagonTarget(segment.Owner());
}

} // namespace

Ref<Tail> Tail::BuildRockTail(Node& parent) {
    Draft root(parent, "RockTail");
    auto& tail = root->Add<Tail>();
    tail._segmentTemplate = &TailSegment::BuildRock;
    return root.Wake(tail);
}

Ref<Tail> Tail::BuildFireTail(Node& parent) {
    Draft root(parent, "FireTail");
    auto& tail = root->Add<Tail>();
    tail._segmentTemplate = &TailSegment::BuildFlame;
    return root.Wake(tail);
}

Handle<IPlayer> Tail::OwnerPlayer() const {
    return _characterController ? _characterController->Player() : Handle<IPlayer>{};
}

void Tail::Setup(CharacterController& characterController, int segmentsCount,
                 std::function<void(TailSegment&)> onSegmentCreated) {
    _characterController = characterController;
    const Handle<IPlayer> owner = OwnerPlayer();
    _currentPlayerScale = owner ? owner->CurrentScale() : 1.f;
    if (owner) {
        owner->TrailColliderPointAdded.Subscribe(this, &Tail::OnTrailColliderPointAdded);
    }

    const auto containers = ServiceController::TryGet<GameplayContainerController>();
    if (!containers || !_segmentTemplate) {
        return;
    }
    // The segments hang under the Train container, not under this node, so they have to be
    // destroyed one by one.
    Node& container = containers->GetContainer(ContainerEnum::Train);
    for (int index = 0; index < segmentsCount; ++index) {
        const Ref<TailSegment> segment = _segmentTemplate(container);
        segment->Owner().SetLocalPosition({});
        segment->Owner().SetLocalRotation({});
        segment->SetupHidden();
        if (onSegmentCreated) {
            onSegmentCreated(*segment);
        }
        _segments.push_back(segment);
    }
    // A solid box gives the custom collision world its obstacles.
    if (!_segments.empty()) {
        // The first segment stands for all. The radius is half the shorter side, so a box of 1 by
        // 0.8 gives 0.4; a trigger leaves it at zero and OnLateUpdate adds no obstacles.
        if (const Handle<BoxCollider>& box = _segments.front()->GetCollider(); box && !box->IsTrigger()) {
            _obstacleRadius = std::min(box->Size().x, box->Size().y) * 0.5f;
        }
    }
    if (owner) {
        const auto colliders = owner->GetAllColliders();
        _ownerColliders.assign(colliders.begin(), colliders.end());
    }
    // The first ones sit against the owner all the time; the rest let it through only while it jumps.
    for (std::size_t index = 0; index < std::min<std::size_t>(_segments.size(), OwnerIgnoredSegments); ++index) {
        _segments[index]->IgnoreOwnerForGood(_ownerColliders);
    }
}

void Tail::HandlePlayerScaleChange(float /*oldScale*/, float newScale) {
    _currentPlayerScale = newScale;
}

void Tail::OnTrailColliderPointAdded(Vector3 point) {
    const Handle<IPlayer> owner = OwnerPlayer();
    // The front point is the live head, so a trail point goes in right behind it. In a jump the
    // head is not held to the ground, and ground points would not fit.
    if (!owner || owner->IsJumping() || _playerPositions.empty()) {
        return;
    }
    _playerPositions.insert(_playerPositions.begin() + 1, Vector3{point.x, point.y, GroundHeight});
}

// Acts only when a jump begins or ends. The first two segments are left out, since Setup made them
// ignore the owner for good.
void Tail::ApplyOwnerIgnore(bool jumping) {
    if (jumping == _ignoreOwnerOnJump) {
        return;
    }
    _ignoreOwnerOnJump = jumping;
    for (std::size_t index = OwnerIgnoredSegments; index < _segments.size(); ++index) {
        _segments[index]->SetOwnerColliders(jumping ? std::span(_ownerColliders) : std::span<Handle<Collider>>{});
    }
}

Vector3 Tail::Anchor(const IPlayer& owner, bool jumping) const {
    const Vector3 position = owner.Transform().Position();
    if (!jumping) {
        return {position.x, position.y, GroundHeight};
    }
    const Handle<SkinView> skin = owner.GetSkinView();
    return skin ? skin->Owner().Position() : position;
}

// Replaces the path with a straight line behind the owner. Five segments at scale 1 get six
// points, 0.5 to 5.5 units back. RecordPath then moves the first onto the anchor, and the last
// lies where PlaceSegments wants the fifth segment.
void Tail::RebuildStraightPath(Vector3 anchor, Vector3 up) {
    const int count = std::max(static_cast<int>(_segments.size()) + 1, 2);
    _playerPositions.clear();
    for (int index = 0; index < count; ++index) {
        _playerPositions.push_back(anchor - up * (0.5f * _currentPlayerScale + static_cast<float>(index)));
    }
}

void Tail::RecordPath(Vector3 anchor, bool jumping) {
    if (_playerPositions.empty()) {
        _playerPositions.push_back(anchor);
    }
    _playerPositions.front() = anchor;
    // A lone head has no older point to be measured against. The second one comes from a trail
    // point or a rebuild; until then the segments are laid out straight.
    if (_playerPositions.size() < 2) {
        return;
    }
    const float threshold = jumping ? JumpPathPointDistance : MaximalPointsDistance;
    if (Distance(anchor, _playerPositions[1]) <= threshold) {
        return;
    }
    _playerPositions.insert(_playerPositions.begin() + 1, anchor);
    // The oldest point is dropped to keep the list short: with five segments the bound is 20, so a
    // list that reaches 20 here goes back to 19.
    const std::size_t bound = EstimatedPointsBetweenSegments * _segments.size();
    if (_playerPositions.size() >= bound && !_playerPositions.empty()) {
        _playerPositions.pop_back();
    }
}

void Tail::PlaceSegments(Vector3 anchor, Vector3 up, bool jumping, const Node* followed) {
    const bool flatten = !jumping;
    const auto move = [&](std::size_t index, Vector3 target) {
        TailSegment& segment = *_segments[index];
        segment.MoveTowards(target, flatten, &segment.Owner() == followed);
    };
    std::size_t placed = 0;
    float wanted = 1.f + 0.5f * _currentPlayerScale;
    float walked = 0.f;
    for (std::size_t index = 1; index < _playerPositions.size() && placed < _segments.size(); ++index) {
        const Vector3 from = _playerPositions[index - 1];
        const Vector3 to = _playerPositions[index];
        const float length = Distance(from, to);
        // The length check also keeps two coinciding points from causing a division by zero.
        while (placed < _segments.size() && walked + length >= wanted && length > 0.f) {
            const float t = (wanted - walked) / length;
            move(placed, from + (to - from) * t);
            ++placed;
            wanted += DistanceBetweenSegments;
        }
        walked += length;
    }

    // Extending the line below needs two placed segments. With fewer, the whole chain is laid
    // straight behind the owner at the same distances, including one that was already placed.
    if (placed < 2) {
        for (std::size_t index = 0; index < _segments.size(); ++index) {
            const Vector3 target = anchor - up * (0.5f * _currentPlayerScale) - up * static_cast<float>(index + 1);
            move(index, target);
        }
        return;
    }
    // The path is too short for the rest, so each repeats the step between the two before it.
    for (; placed < _segments.size(); ++placed) {
        const Vector3 previous = _segments[placed - 1]->Position();
        const Vector3 beforeThat = _segments[placed - 2]->Position();
        move(placed, previous + (previous - beforeThat));
    }
}

void Tail::OnUpdate() {
    const Handle<IPlayer> owner = OwnerPlayer();
    if (!owner || _segments.empty()) {
        return;
    }
    if (const float scale = owner->CurrentScale(); scale != _currentPlayerScale) {
        HandlePlayerScaleChange(_currentPlayerScale, scale);
    }
    const bool jumping = owner->IsJumping();
    ApplyOwnerIgnore(jumping);
    // While the owner pumps, path and segments stand still. _wasJumping is left alone too, so a
    // jumping state that differs afterwards still rebuilds the path.
    if (owner->IsPumping()) {
        return;
    }
    const Vector3 anchor = Anchor(*owner, jumping);
    const Vector3 up = Normalized(Flat(owner->Transform().Up()));
    // The head switches between ground height and the skin's position here, so the old points no
    // longer fit.
    if (jumping != _wasJumping) {
        _wasJumping = jumping;
        RebuildStraightPath(anchor, up);
    }
    RecordPath(anchor, jumping);
    PlaceSegments(anchor, up, jumping, owner->InitialWagonTarget().Get());
}

void Tail::OnLateUpdate() {
    const Handle<IPlayer> owner = OwnerPlayer();
    if (owner && _obstacleRadius > 0.f) {
        UpdateObstacles(*owner);
    }
}

void Tail::UpdateObstacles(const IPlayer& owner) const {
    CustomCollisionController* custom = CustomCollisionController::GetInstance();
    if (!custom || !custom->IsReady()) {
        return;
    }
    // The chain is built anew at each call, one link to each pair of neighbours. If the third of
    // five segments is inactive, only the links 1-2 and 4-5 remain.
    custom->ClearObstacleChain(owner.ID());
    const int ignored = owner.IsJumping() ? owner.ID() : -1;
    for (std::size_t index = 1; index < _segments.size(); ++index) {
        const TailSegment& a = *_segments[index - 1];
        const TailSegment& b = *_segments[index];
        if (!a.Owner().ActiveInHierarchy() || !b.Owner().ActiveInHierarchy()) {
            continue;
        }
        const Vector3 pa = a.Position();
        const Vector3 pb = b.Position();
        custom->AddObstacleChainSegment(owner.ID(), {pa.x, pa.y}, {pb.x, pb.y}, _obstacleRadius, ignored);
    }
}

void Tail::OnFixedStep() {
    // Only the later segments ever ignore the owner, and only while it jumps.
    if (!_ignoreOwnerOnJump || CustomCollisionController::GetInstance()) {
        return;
    }
    // SetOwnerColliders passes over owner colliders that are off; one switched on during the jump
    // is picked up here.
    for (const Handle<TailSegment>& segment : _segments) {
        if (segment && segment->IgnoresOwner() && segment->GetCollider() &&
            segment->GetCollider()->IsActiveAndEnabled()) {
            segment->RefreshIgnoredOwner();
        }
    }
}

void Tail::OnDisable() {
    // Late updates stop with the tail, so its last chain would otherwise stay in the collision
    // world.
    CustomCollisionController* custom = CustomCollisionController::GetInstance();
    if (const Handle<IPlayer> owner = OwnerPlayer(); owner && custom && custom->IsReady()) {
        custom->ClearObstacleChain(owner->ID());
    }
}

void Tail::SetTrainCarTrailsVisible(bool visible) const {
    const Handle<IPlayer> owner = OwnerPlayer();
    const Handle<IEnemyTrain> train = owner ? owner->Train() : Handle<IEnemyTrain>{};
    if (!train) {
        return;
    }
    if (visible) {
        train->ShowTrainCarTrails();
    } else {
        train->HideTrainCarTrails();
    }
}

// Hands the train back to the owner, so that it does not go on following a hidden or destroyed
// segment.
void Tail::ResetWagonTarget() const {
    if (const Handle<IPlayer> owner = OwnerPlayer(); owner && owner->InitialWagonTarget()) {
        owner->SetInitialWagonTarget(owner->Transform());
    }
}

void Tail::StopTransition() {
    _transition.Stop();
}

// The trails of the train cars stay hidden until AppearRoutine has brought out the last segment.
// Stopping the old transition keeps a show and a hide from working on the segments together.
void Tail::Show(bool revive) {
    SetTrainCarTrailsVisible(false);
    _isRunning = true;
    StopTransition();
    _transition = StartRoutine(AppearRoutine(revive));
}

// Works from the first segment to the last, moving the train back to each before it appears. A
// segment takes 0.05 seconds, or 0.15 on a revive, so five take about 0.25 or 0.75 seconds.
Task<> Tail::AppearRoutine(bool revive) {
    const Handle<IPlayer> owner = OwnerPlayer();
    for (std::size_t index = 0; index < _segments.size(); ++index) {
        if (owner) {
            Lead(*owner, *_segments[index]);
        }
        if (revive) {
            co_await Wait::Seconds(SegmentAnimLongerStep);
        }
        _segments[index]->Appear(static_cast<int>(index));
        co_await Wait::Seconds(SegmentAnimStep);
        if (!_characterController || !_characterController->PowerController()) {
            co_return;
        }
        // The power may have ended during the wait, and then the chain is sent away again.
        if (!_characterController->PowerController()->IsActive()) {
            co_await DisappearRoutine();
            co_return;
        }
    }
    SetTrainCarTrailsVisible(true);
}

void Tail::Hide() {
    StopTransition();
    _transition = StartRoutine(DisappearRoutine());
}

// Works from the last segment to the first, so the train moves up towards the owner. It does not
// wait for the shrinking to end, so _isRunning can turn false while segments still shrink. With a
// dead owner, one goes each frame.
Task<> Tail::DisappearRoutine() {
    const Handle<IPlayer> owner = OwnerPlayer();
    for (std::size_t index = _segments.size(); index-- > 0;) {
        if (owner) {
            Lead(*owner, *_segments[index]);
        }
        _segments[index]->Disappear();
        if (owner && owner->IsDead()) {
            co_await Wait::NextFrame();
        } else {
            co_await Wait::Seconds(SegmentAnimStep);
        }
    }
    ResetWagonTarget();
    _isRunning = false;
}

void Tail::InstantDisappear() {
    SetTrainCarTrailsVisible(false);
    StopTransition();
    for (const Handle<TailSegment>& segment : _segments) {
        if (segment) {
            segment->InstantDisappear();
        }
    }
    ResetWagonTarget();
    SetTrainCarTrailsVisible(true);
}

void Tail::HideFast(float stepSeconds) {
    _hideFast.Stop();
    _hideFast = StartRoutine(HideFastRoutine(std::max(stepSeconds, MinimalHideFastStep)));
}

Task<> Tail::HideFastRoutine(float stepSeconds) {
    for (std::size_t index = _segments.size(); index-- > 0;) {
        if (_segments[index]) {
            _segments[index]->SetSuppressed(true);
        }
        co_await Wait::Seconds(stepSeconds);
    }
}

void Tail::RevealAfterHide() {
    // A hide still under way would suppress further segments after this loop.
    _hideFast.Stop();
    for (const Handle<TailSegment>& segment : _segments) {
        if (segment) {
            segment->SetSuppressed(false);
        }
    }
}

void Tail::DestroySegments() {
    // The routines index into _segments, so they are stopped before the list is cleared.
    _transition.Stop();
    _hideFast.Stop();
    SetTrainCarTrailsVisible(false);
    _isRunning = false;
    for (const Handle<TailSegment>& segment : _segments) {
        if (segment) {
            Destroy(segment->Owner());
        }
    }
    _segments.clear();
    ResetWagonTarget();
    SetTrainCarTrailsVisible(true);
    Destroy(Owner());
}

void Tail::OnDestroy() {
    if (const Handle<IPlayer> owner = OwnerPlayer()) {
        owner->TrailColliderPointAdded.UnsubscribeAll(this);
    }
    _transition.Stop();
    _hideFast.Stop();
    // After DestroySegments the list is empty; this loop counts when the tail is destroyed in
    // another way.
    for (const Handle<TailSegment>& segment : _segments) {
        if (segment) {
            Destroy(segment->Owner());
        }
    }
    _segments.clear();
}

} // namespace Corvel
