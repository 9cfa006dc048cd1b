#pragma once

#include "engine/object/Object.h"
#include "engine/tween/Tween.h"
#include "powers/ui/PowerHintCounter.h"

namespace Corvel {

class Label;
class VandorBehaviour;

/// The call to action of a gauge: shown a while after the charge is full, for the local player, as often as the
/// hint rule allows; hidden while suppressed and brought back afterwards if it was showing.
class PowerGaugeLabel {
public:
    PowerGaugeLabel(Handle<Label> label, float delaySeconds, float shownScale, bool& isShownThisSession);

    const Handle<Label>& GetLabel() const { return _label; }
    bool IsVisible() const;
    void SetShown(bool shown);
    bool IsSuppressed() const { return _ctaSuppressed; }
    void SetSuppressed(bool suppress, bool isCharged);
    void Reset();
    /// `isCharged` is asked again when the delay ends.
    void TryShowDelayed(VandorBehaviour& host, bool isLocalPlayer, std::function<bool()> isCharged);
    void StopTweens();
    /// Takes a change of its gauge's charged state into `isCharged`. False when the gauge has nothing to show: the
    /// state is the same, or a jump hides the gauge, in which case this hint goes as the charge does.
    bool TakeChargedChange(bool charged, bool& isCharged, bool jumpSuppressed);

private:
    Handle<Label> _label;
    float _delaySeconds;
    float _shownScale;
    PowerHintCounter _hints;
    bool _ctaSuppressed = false;
    bool _ctaWasVisibleOnSuppress = false;
    Tween _chargedHintTween;
};

} // namespace Corvel
