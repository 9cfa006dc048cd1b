/*
 * Moves the ball with a tween and looks on each update for something that stops it sooner.
 * Activate resets the state and starts the tween; OnUpdate turns the ball and tests the border,
 * shields, heads and trails, in that order. Arrival and contact both end in
 * BallDestinationReached, where _isRolling lets only the first through, so one activation raises
 * OnBallCollided at most once.
 */
#include "powers/paint/bowling/PaintBowlingPowerView.h"

#include "core/services/ServiceController.h"
#include "engine/math/Quaternion.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "gameplay/GameLayers.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/geometry/TrailQueryUtils.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/vfx/colors/IVfxColorProvider.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "powers/shield/ShieldedAreaHelpers.h"
#include "powers/shield/ShieldedAreaView.h"

namespace Corvel {

namespace {

// A direction no longer than this counts as none, which keeps Activate from dividing by a length
// of zero.
constexpr float LeastDirection = 0.00001f;
/// Turns of the ball for each unit that it rolls, in degrees.
constexpr float SpinPerUnit = 60.f;

Vector2 Flat(Vector3 point) {
    return {point.x, point.y};
}

} // namespace

// Leaves the ball hidden and at rest until Activate. The colours are taken from the owner here,
// once, and not at each roll.
void PaintBowlingPowerView::Setup(const Handle<IPlayer>& owner, float distance, float time, float initialRadius) {
    _owner = owner;
    _distance = distance;
    _time = time;
    _initialRadius = initialRadius;
    _isRolling = false;
    SetShown(false);
    if (owner) {
        _sphereVfx->ApplyVfxColors(owner->VfxColorProvider(), std::nullopt);
        const Color color = owner->VfxColorProvider()->GetVfxColor(VfxColorType::DefaultColor).WithAlpha(1.f);
        for (const Handle<MeshRenderer>& renderer : _tinted) {
            renderer->SetTint(color);
        }
    }
}

void PaintBowlingPowerView::SetShown(bool shown) const {
    _graphics->SetActive(shown);
    _sphereVfx->Owner().SetActive(shown);
}

// From (0, 0) to (0, 4) along (0, 1) with width 2, side is (-1, 0) and the ring is (-1, 0), (-1,
// 4), (1, 4), (1, 0), (-1, 0). The direction must have length 1, or the width is scaled with it.
std::vector<Vector2> PaintBowlingPowerView::Ribbon(Vector2 start, Vector2 end, Vector2 direction, float width) {
    const Vector2 side = Vector2{-direction.y, direction.x} * width * 0.5f;
    return {start + side, end + side, end - side, start - side, start + side};
}

void PaintBowlingPowerView::Activate(bool isActive, Vector3 direction) {
    if (!isActive || !_owner) {
        return;
    }
    _collided = false;
    const Vector2 flat = Flat(direction);
    const float length = Magnitude(flat);
    // With a zero direction the end equals the start: the ball stands still until the tween
    // completes or a contact ends the roll.
    _lastDirection = length > LeastDirection ? flat / length : Vector2{};
    const Vector3 start = _owner->Transform().Position();
    _startPosition = Flat(start);
    // The ball's mesh is one unit across, so twice the radius is the right scale: a radius of 1.5
    // gives a ball 3 across.
    _graphics->SetLocalScale(2.f * _initialRadius);
    _sphereVfx->SetScaleFactor(2.f * _initialRadius);

    Node& ball = Owner();
    ball.SetPosition(start);
    ball.SetRotation(LookRotation(Axis::Forward, ToVector3(_lastDirection)));
    SetShown(true);
    _sphereVfx->Play();
    _isRolling = true;
    // A tween left running from an earlier roll would complete during this one and end it early.
    if (_ballSequence.IsActive() && _ballSequence.IsPlaying()) {
        _ballSequence.Kill();
    }
    const Vector3 end = start + ToVector3(_lastDirection) * _distance;
    _ballSequence =
        Tween::Move(ball, end, _time).Ease(Ease::Linear).OnComplete(this, [this] { BallDestinationReached(); });
}

void PaintBowlingPowerView::OnUpdate() {
    if (!_isRolling) {
        return;
    }
    // The angle comes from the whole distance rolled, not from added steps, so it doesn't depend
    // on the frame rate: 3 units at 60 degrees each give half a turn.
    const float rolled = Distance(Flat(Owner().Position()), _startPosition);
    _spin->SetLocalRotation(AngleAxis(rolled * SpinPerUnit, Axis::Right));
    CheckContacts();
}

// Tests where the roll began, not where the ball is now; otherwise a shield would cease to stop
// the ball once its centre got inside.
bool PaintBowlingPowerView::StopsAtShield(const ShieldedAreaView& shield) const {
    return !shield.IsPointInside(ToVector3(_startPosition));
}

// A null player or the owner itself leaves the ball rolling.
void PaintBowlingPowerView::TryCollideWithPlayer(const Handle<IPlayer>& player) {
    if (!player || _collided || !_owner || player->ID() == _owner->ID()) {
        return;
    }
    _collided = true;
    BallDestinationReached();
}

void PaintBowlingPowerView::CheckContacts() {
    if (_collided || !_owner) {
        return;
    }
    const Vector2 center = Flat(Owner().Position());
    const auto arena = ServiceController::TryGet<PlaygroundView>();
    if (arena && !arena->IsPositionInside(center, _initialRadius * 0.5f)) {
        BallDestinationReached();
        return;
    }
    for (const Handle<ShieldedAreaView>& shield : ShieldedAreaHelpers::ShieldedAreas()) {
        // Two circles touch when their centres are nearer than the sum of their radii: a shield of
        // 3 and a ball of 1 meet below 4 units.
        if (shield && shield->IsActive() && StopsAtShield(*shield) &&
            Distance(center, shield->Center()) < shield->Radius() + _initialRadius) {
            BallDestinationReached();
            return;
        }
    }
    const auto roster = ServiceController::TryGet<ZoneManager>();
    // Heads and trails both need the roster, the latter to turn an owner's id into a player, so
    // without it neither is tested.
    if (!roster) {
        return;
    }
    const int ownerId = _owner->ID();
    for (const Handle<Player>& player : roster->Players()) {
        // Half the scale serves as the head's radius: a player at scale 2 and a ball of radius 1
        // touch below 2 units.
        const bool touches = player && !player->IsDead() && player->OwnerID() != ownerId &&
                             Distance(center, player->Position2D()) < _initialRadius + player->CurrentScale() * 0.5f;
        if (touches) {
            TryCollideWithPlayer(Handle<IPlayer>(player));
            return;
        }
    }
    // The filter passes over the owner's own trail, so the ball can cross it.
    const auto trail = TrailQueryUtils::FirstTrailInCircle(center, _initialRadius, GameLayers::TrailsMask,
                                                           [ownerId](int id) { return id != ownerId; });
    if (trail) {
        TryCollideWithPlayer(Handle<IPlayer>(roster->GetPlayerByID(trail->OwnerId)));
    }
}

void PaintBowlingPowerView::BallDestinationReached() {
    if (!_owner || !_isRolling) {
        return;
    }
    // Cleared before the event is raised, so a further call for the same roll returns at once.
    // Pausing the tween holds the ball at the point that the ribbon and the subscribers then read.
    // The radius is passed as the ribbon's whole width, so a radius of 1 paints half a unit to
    // either side of the path.
    _isRolling = false;
    _ballSequence.Pause();
    SetShown(false);
    OnBallCollided.Raise(Ribbon(_startPosition, Flat(Owner().Position()), _lastDirection, _initialRadius));
}

} // namespace Corvel
