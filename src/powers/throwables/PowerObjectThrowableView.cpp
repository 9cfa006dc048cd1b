/*
 * Moves a thrown object through its two looks, one for the air and one for the ground. `Setup`
 * shows the air group at the start, `Throw` runs the flight, and `OnImpact` swaps the groups,
 * though `Throw` does not call it: the thrower does so from its completion callback. `Bind` must
 * come first, since the groups are used unchecked.
 */
#include "powers/throwables/PowerObjectThrowableView.h"

#include "engine/scene/Node.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"

namespace Corvel {

namespace {

constexpr float PunchStrength = 0.5f;
constexpr float PunchSeconds = 0.25f;
constexpr float PunchDelay = 0.1f;

} // namespace

void PowerObjectThrowableView::Bind(Parts parts) {
    _airGroup = std::move(parts.AirGroup);
    _groundGroup = std::move(parts.GroundGroup);
    _jumpContainer = std::move(parts.JumpContainer);
    _vfxInstanceViews = std::move(parts.VfxInstanceViews);
    // Climbs from 0 with a slope of 4, peaks at 1 halfway and falls back to 0 with a slope of -4,
    // the shape of a parabola. A jump height of 2 thus puts the container at z = -2 in mid-flight.
    _jumpAnimationCurve = AnimationCurve{{0.f, 0.f, 0.f, 4.f}, {0.5f, 1.f}, {1.f, 0.f, -4.f, 0.f}};
}

void PowerObjectThrowableView::Setup(const Handle<IPlayer>& player, Vector3 startPosition, float /*throwDuration*/) {
    _owner = player;
    // Without a player the effects keep the colours they have.
    if (player) {
        for (const Handle<PlayerVfxInstanceView>& vfx : _vfxInstanceViews) {
            vfx->ApplyVfxColors(player->VfxColorProvider(), std::nullopt);
        }
    }
    _airGroup->SetActive(false);
    _groundGroup->SetActive(false);
    _groundGroup->SetLocalScale(1.f);
    Owner().SetPosition(startPosition);
    // Switched on only after the move, so the air group does not show at the place where the
    // object last was.
    _airGroup->SetActive(true);
}

void PowerObjectThrowableView::Throw(Vector3 endPosition, float jumpHeight, float duration,
                                     std::function<void()> onComplete) {
    // Stops an earlier flight, so that it neither pulls against the new one nor reports its own
    // landing.
    _flight.Kill();
    _arc.Kill();
    // Two tweens share the flight: this one moves the whole object in a straight line, and the arc
    // lifts only the container inside it. Both are linear and equally long, so the peak falls
    // halfway along the path.
    _flight = Tween::Move(Owner(), endPosition, duration)
                  .Ease(Ease::Linear)
                  .OnComplete(this, [onComplete = std::move(onComplete)] {
                      if (onComplete) {
                          onComplete();
                      }
                  });
    if (_jumpContainer) {
        _arc = Tween::Progress(this, duration, [this, jumpHeight](float t) {
                   Vector3 position = _jumpContainer->LocalPosition();
                   // The camera looks along +z, so height is toward -z.
                   position.z = -_jumpAnimationCurve.Evaluate(t) * jumpHeight;
                   _jumpContainer->SetLocalPosition(position);
               }).Ease(Ease::Linear);
    }
}

void PowerObjectThrowableView::OnImpact() {
    _airGroup->SetActive(false);
    _groundGroup->SetActive(true);
    if (_punchScaleOnImpact) {
        // Completing the old punch brings the scale back to rest; a punch begun from a
        // half-stretched scale would settle at the wrong size.
        _punch.Kill(/*complete=*/true);
        _punch = Tween::PunchScale(*_groundGroup, Vector3(PunchStrength), PunchSeconds, /*vibrato=*/0)
                     .Delay(PunchDelay)
                     .Ease(Ease::OutBack);
    }
}

void PowerObjectThrowableView::Despawn() {
    // Does no more than raise the event; hiding or pooling the object is up to whoever listens.
    OnProjectileDespawned.Raise(*this);
}

bool PowerObjectThrowableView::HasLanded() const {
    // Turns false again once the ground group is switched off, as a bomb does when its blast
    // begins.
    return _groundGroup->ActiveSelf();
}

} // namespace Corvel
