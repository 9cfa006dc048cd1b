/*
 * Shows, hides and times a gauge's call to action. A delayed call rechecks the state before it
 * shows the label and counts the hint, while suppression remembers whether the label was visible
 * so that it can return.
 */
#include "powers/ui/PowerGaugeLabel.h"

#include "core/async/VandorBehaviour.h"
#include "engine/text/Label.h"

namespace Corvel {

PowerGaugeLabel::PowerGaugeLabel(Handle<Label> label, float delaySeconds, float shownScale, bool& isShownThisSession)
    : _label(std::move(label)), _delaySeconds(delaySeconds), _shownScale(shownScale), _hints(isShownThisSession) {}

bool PowerGaugeLabel::IsVisible() const {
    return _label && _label->Owner().ActiveInHierarchy();
}

void PowerGaugeLabel::SetShown(bool shown) {
    if (_label) {
        _label->Owner().SetActive(shown);
    }
}

void PowerGaugeLabel::SetSuppressed(bool suppress, bool isCharged) {
    // A repeated suppress must stop here: the label is already hidden, so it would overwrite the
    // remembered visibility with false.
    if (suppress == _ctaSuppressed) {
        return;
    }
    _ctaSuppressed = suppress;
    if (!_label) {
        return;
    }
    if (suppress) {
        _ctaWasVisibleOnSuppress = IsVisible();
        SetShown(false);
        return;
    }
    // A charge spent during suppression leaves the label hidden.
    if (_ctaWasVisibleOnSuppress && isCharged) {
        SetShown(true);
    }
    _ctaWasVisibleOnSuppress = false;
}

void PowerGaugeLabel::Reset() {
    // Stops a pending delayed hint first, or it could show the label after the reset.
    StopTweens();
    _ctaSuppressed = false;
    _ctaWasVisibleOnSuppress = false;
    if (_label) {
        _label->Owner().SetLocalScale(_shownScale);
    }
    SetShown(false);
}

void PowerGaugeLabel::TryShowDelayed(VandorBehaviour& host, bool isLocalPlayer, std::function<bool()> isCharged) {
    if (!isLocalPlayer || !_hints.CanShowHint()) {
        return;
    }
    // A new request restarts the delay instead of adding a second hint.
    _chargedHintTween.Kill();
    _chargedHintTween = host.DelayCall(_delaySeconds, [this, isCharged = std::move(isCharged)] {
        if (_ctaSuppressed || !isCharged() || !_label || _label->Owner().ActiveSelf()) {
            return;
        }
        SetShown(true);
        Node& label = _label->Owner();
        Tween::KillAll(TweenKey(label));
        label.SetLocalScale(0.f);
        Tween::Scale(label, _shownScale, 0.2f).Ease(Ease::OutBack);
        _hints.CountHintShown();
    });
}

void PowerGaugeLabel::StopTweens() {
    _chargedHintTween.Kill();
    if (_label) {
        Tween::KillAll(TweenKey(*_label));
        Tween::KillAll(TweenKey(_label->Owner()));
    }
}

bool PowerGaugeLabel::TakeChargedChange(bool charged, bool& isCharged, bool jumpSuppressed) {
    if (charged == isCharged) {
        return false;
    }
    // The state is stored even during a jump, so the same value passed afterwards counts as no
    // change and returns false.
    isCharged = charged;
    if (jumpSuppressed) {
        if (!charged) {
            SetShown(false);
        }
        return false;
    }
    return true;
}

} // namespace Corvel
