/*
 * Makes one element seem to fly into another's place: the sender moves to a target and fades out,
 * while the receiver starts at the sender's position and fades in on its way home. Both run on
 * unscaled time.
 */
#include "meta/missions/xproad/XPRoadTransition.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "utils/extensions/Transforms.h"

namespace Corvel {

namespace {

CanvasGroup& GroupOf(Node& node) {
    return node.GetOrAdd<CanvasGroup>();
}

} // namespace

void XPRoadTransitionSender::OnWake() {
    _group = GroupOf(Owner());
}

void XPRoadTransitionSender::Play(Node& target, float duration, Ease ease, Action onComplete) {
    _move.Kill();
    _fade.Kill();
    _startPosition = Owner().LocalPosition();
    _startAlpha = _group->Alpha();
    // The target may have another parent, so its world position is first converted into this
    // node's parent space.
    _move = Tween::LocalMove(Owner(), Transforms::GetParentLocalPosition(Owner(), target.Position()), duration)
                .Ease(ease)
                .Unscaled()
                .OnComplete(this, [this, onComplete = std::move(onComplete)] {
                    // The sender is back in place before the callback runs; its opacity is
                    // restored by the fade's own completion.
                    Owner().SetLocalPosition(_startPosition);
                    if (onComplete) {
                        onComplete();
                    }
                });
    _fade = Tween::Fade(*_group, 0.f, duration).Ease(ease).Unscaled().OnComplete(this, [this] {
        _group->SetAlpha(_startAlpha);
    });
}

void XPRoadTransitionReceiver::OnWake() {
    _group = GroupOf(Owner());
    _defaultPosition = Owner().LocalPosition();
    _defaultAlpha = _group->Alpha();
}

void XPRoadTransitionReceiver::Receive(const XPRoadTransitionSender& sender, float duration, Ease ease) {
    _move.Kill();
    _fade.Kill();
    // Home is wherever the receiver stands now, so it must be read before the jump below, and the
    // receiver should be at rest when called.
    const Vector3 position = Owner().LocalPosition();
    const float alpha = _group->Alpha();
    Owner().SetLocalPosition(Transforms::GetParentLocalPosition(Owner(), sender.Owner().Position()));
    _group->SetAlpha(0.f);
    _move = Tween::LocalMove(Owner(), position, duration).Ease(ease).Unscaled().OnComplete(this, [this, position] {
        Owner().SetLocalPosition(position);
    });
    _fade = Tween::Fade(*_group, alpha, duration).Ease(ease).Unscaled().OnComplete(this, [this, alpha] {
        _group->SetAlpha(alpha);
    });
}

void XPRoadTransitionReceiver::ResetState() {
    _move.Kill();
    _fade.Kill();
    // Before waking there are no defaults recorded, so there is nothing to restore.
    if (_group) {
        Owner().SetLocalPosition(_defaultPosition);
        _group->SetAlpha(_defaultAlpha);
    }
}

} // namespace Corvel
