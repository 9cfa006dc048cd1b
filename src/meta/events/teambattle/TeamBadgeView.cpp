/*
 * Runs a team badge's movement as tweens on two nodes: the owner carries position and scale, while
 * the content inside it carries the spin and the floating, so the two can run together. Initialize
 * picks the sprite and the glow's colour. Show then flies the badge in, starts the glow and rays
 * as it lands, and ends in the idle loop; ShowImmediate jumps to that end. The running tweens are
 * kept in three fields, so that a new movement can stop the intro and the idle while the effects
 * keep their own timer.
 */
#include "meta/events/teambattle/TeamBadgeView.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/art/Art.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"
#include "meta/events/teambattle/TeamBattleController.h"
#include "meta/events/teambattle/TeamBattleTeamModel.h"

namespace Corvel {

namespace {

constexpr float IdleRise = 5.f;
constexpr float IdleSeconds = 2.f;
constexpr float IdleTurn = 15.f;
constexpr float HideSeconds = 0.25f;

} // namespace

// The starting state that PlayAllEffects grows from: a transparent glow and both sets of rays at
// scale zero.
void TeamBadgeView::OnWake() {
    _content->SetActive(false);
    _glow->SetAlpha(0.f);
    _rays->Owner().SetLocalScale(Vector3(0.f));
    _raysBack->Owner().SetLocalScale(Vector3(0.f));
}

// Without a controller, a loaded team model or an entry for the colour it returns null and leaves
// the badge as it was.
const TeamBadgeItems* TeamBadgeView::Initialize(bool isBlue, bool isOur) {
    const auto battle = ServiceController::TryGet<TeamBattleController>();
    const TeamBadgeItems* items =
        battle && battle->TeamModel() ? battle->TeamModel()->GetTeamBadgeItems(isBlue) : nullptr;
    if (!items) {
        VandorLogger::LogError("TeamBadgeItems is null", LogCategory::Events);
        return nullptr;
    }
    _isOur = isOur;
    // The picture is mirrored when exactly one of the two is true: our blue badge stays as drawn,
    // our red one is flipped, and for the opponents it is the other way round.
    FlipTeamIcon(isOur != items->IsBlue);
    _teamImage->SetSprite(Art::Get(items->TeamSprite));
    // The glow keeps its present alpha, so colouring a hidden glow does not make it appear.
    _glow->SetColor(items->UIColor.WithAlpha(_glow->GetColor().a));
    return items;
}

void TeamBadgeView::FlipTeamIcon(bool isFlipped) const {
    const Vector3 scale = _teamImage->Owner().LocalScale();
    // Taking the absolute value first makes repeated calls harmless: flipping twice to the same
    // side leaves the same sign.
    _teamImage->Owner().SetLocalScale({isFlipped ? -std::abs(scale.x) : std::abs(scale.x), scale.y, scale.z});
}

// Leaves _effects alone: glow and rays already shown are still put out by their own timer.
void TeamBadgeView::StopAll() {
    _idle.Kill();
    _intro.Kill();
}

// Without a target the badge stays where it is at scale one. The rotation is cleared in both
// cases.
void TeamBadgeView::MoveTo(const Handle<RectTransform>& target) const {
    if (target) {
        Owner().SetPosition(target->Owner().Position());
        Owner().SetLocalScale(target->Owner().LocalScale());
    } else {
        Owner().SetLocalScale(Vector3(1.f));
    }
    Owner().SetLocalEulerAngles({0.f, 0.f, 0.f});
}

// Flies from origin to target, or grows from nothing on the spot when there is no origin. With a
// delay of 0.2 and a duration of 1, the flight ends at 1.2 s, the effects start at 1.3 s, and the
// badge settles at 1.55 s, when the idle loop starts and onComplete runs. A negative doRotateCount
// spins the other way.
void TeamBadgeView::Show(const Handle<RectTransform>& origin, const Handle<RectTransform>& target, int doRotateCount,
                         float animationDuration, float startDelay, float effectsDuration, Action onComplete) {
    StopAll();
    Owner().SetActive(true);
    if (origin) {
        MoveTo(origin);
    } else {
        Owner().SetLocalScale(Vector3(0.f));
    }
    _content->SetActive(true);
    _content->SetLocalScale(Vector3(1.f));
    // Read after the move to origin, so a missing target means staying at the origin.
    const Vector3 targetPosition = target ? target->Owner().Position() : Owner().Position();
    const Vector3 targetScale = target ? target->Owner().LocalScale() : Vector3(1.f);
    const float turns = 360.f * static_cast<float>(doRotateCount);
    _intro = Tween::Sequence()
                 .AppendInterval(startDelay)
                 .Append(Tween::Move(Owner(), targetPosition, animationDuration).Ease(Ease::InOutBack))
                 .Join(Tween::Scale(Owner(), targetScale * 1.5f, animationDuration).Ease(Ease::OutQuad))
                 .Join(Tween::LocalRotate(*_content, {0.f, turns, 0.f}, animationDuration, RotateMode::Exact)
                           .Ease(Ease::OutQuad))
                 .AppendInterval(0.1f)
                 .AppendCallback(this, [this, effectsDuration] { PlayAllEffects(effectsDuration); })
                 .Append(Tween::Scale(Owner(), targetScale, animationDuration / 4.f).Ease(Ease::OutBounce))
                 .AppendCallback(this,
                                 [this, doRotateCount, onComplete] {
                                     // The spin ends on whole turns, so going back to zero does
                                     // not show, and the idle loop starts from a clean angle.
                                     _content->SetLocalEulerAngles({0.f, 0.f, 0.f});
                                     StartIdle(doRotateCount > 0 && _isOur);
                                     if (onComplete) {
                                         onComplete();
                                     }
                                 })
                 .Link(Owner());
}

// Jumps to the end of the intro with its callbacks included, so the effects, the idle loop and the
// caller's onComplete still happen.
void TeamBadgeView::CompleteAnimations() {
    _intro.Complete(/*withInnerCallbacks=*/true);
}

// Kills a running intro, so the onComplete given to Show does not run; the caller must take that
// step itself. The spin count is ignored and no effects are played.
void TeamBadgeView::ShowImmediate(const Handle<RectTransform>& target, int) {
    StopAll();
    Owner().SetActive(true);
    _content->SetActive(true);
    _content->SetLocalScale(Vector3(1.f));
    _content->SetLocalEulerAngles({0.f, 0.f, 0.f});
    MoveTo(target);
    StartIdle(_isOur);
}

// Takes just the scale from the target: the badge grows where it stands, with no spin, effects or
// idle loop.
void TeamBadgeView::BasicShow(const Handle<RectTransform>& target) {
    Owner().SetActive(true);
    _content->SetActive(true);
    Owner().SetLocalScale(Vector3(0.f));
    Tween::Scale(Owner(), target ? target->Owner().LocalScale() : Vector3(1.f), 0.5f).Ease(Ease::OutQuad).Link(Owner());
}

// Shrinks the content and not the owner, which is why Show and ShowImmediate set the content's
// scale back to one. Kept in _intro so that a later Show kills it before it can switch the badge
// off.
void TeamBadgeView::Hide() {
    StopAll();
    _intro = Tween::Sequence()
                 .Append(Tween::Scale(*_content, 0.f, HideSeconds))
                 .AppendCallback(this, [this] { Owner().SetActive(false); })
                 .Link(Owner());
}

// One loop takes four seconds: two to rise by 5 and lean by 15 degrees, two to come back. Our
// badge leans the opposite way.
void TeamBadgeView::StartIdle(bool isOur) {
    _idle.Kill();
    const float turn = isOur ? -IdleTurn : IdleTurn;
    const Vector3 rest = _content->LocalPosition();
    _idle = Tween::Sequence()
                .Append(Tween::LocalMoveY(*_content, rest.y + IdleRise, IdleSeconds).Ease(Ease::InOutQuad))
                .Join(Tween::LocalRotate(*_content, {0.f, 0.f, turn}, IdleSeconds).Ease(Ease::InOutQuad))
                .Append(Tween::LocalMoveY(*_content, rest.y, IdleSeconds).Ease(Ease::InOutQuad))
                .Join(Tween::LocalRotate(*_content, {0.f, 0.f, 0.f}, IdleSeconds).Ease(Ease::InOutQuad))
                .Loops(Tween::Forever)
                .Link(Owner());
}

// A time of zero or less means no effects at all.
void TeamBadgeView::PlayAllEffects(float hideAfter) {
    if (hideAfter <= 0.f) {
        return;
    }
    // Drops the timer of an earlier call, which would otherwise put out the new effects too soon.
    _effects.Kill();
    Tween::Fade(*_glow, 0.75f, 0.25f).Ease(Ease::OutQuad).Link(Owner());
    Tween::Scale(_rays->Owner(), 1.f, 0.25f).Link(Owner());
    Tween::Scale(_raysBack->Owner(), 1.f, 0.5f).Link(Owner());
    // A full linear turn ends on the angle it began with, so the endless loop has no visible jump.
    // The back rays turn the other way.
    Tween::LocalRotate(_rays->Owner(), {0.f, 0.f, 360.f}, 10.f, RotateMode::Exact)
        .Ease(Ease::Linear)
        .Loops(Tween::Forever)
        .Link(Owner());
    Tween::LocalRotate(_raysBack->Owner(), {0.f, 0.f, -360.f}, 10.f, RotateMode::Exact)
        .Ease(Ease::Linear)
        .Loops(Tween::Forever)
        .Link(Owner());
    _effects = Tween::DelayedCall(
        this, hideAfter,
        [this] {
            Tween::Fade(*_glow, 0.f, 1.5f).Link(Owner());
            for (const Handle<Image>& rays : {_rays, _raysBack}) {
                // Ends the endless turning. It must come before the shrinking tween is made, or it
                // would kill that one too.
                Tween::KillAll(rays->Owner());
                Tween::Scale(rays->Owner(), 0.f, 0.5f).Link(Owner());
            }
        },
        /*ignoreTimeScale=*/true);
}

} // namespace Corvel
