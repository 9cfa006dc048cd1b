/*
 * Shows the paint during the wait before territory is added, then hides it and reports back. Each
 * variant's Activate calls the base one first, which clears the last run and leaves the paint at
 * scale zero, then sets its own scale and queues a tween sequence that ends in Finish. Bind has to
 * come before Setup and Activate, because the main effect and the paint node are used without a
 * check; the splash, sorting layer and puddle may be missing.
 */
#include "powers/paint/effects/PaintEffectView.h"

#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/vfx/colors/IVfxColorProvider.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "gameplay/vfx/utilities/VfxSortingLayerController.h"

#include <algorithm>

namespace Corvel {

namespace {

/// A little longer than the wait, so that the paint is still there when the territory comes.
constexpr float CircleOverhang = 0.1f;
constexpr float CircleSplashSeconds = 0.15f;
/// What the cone's main effect lasts at a simulation speed of 1.
constexpr float ConeSeconds = 1.5f;
constexpr float ConeOverhang = 0.1f;
// The durations between which the cone's variable part changes speed.
constexpr float ConeShortest = 0.2f;
// A width, not an end: the long speed is reached at 0.2 + 0.3 = 0.5 seconds.
constexpr float ConeRange = 0.3f;
constexpr float PuddleAlpha = 0.5f;
/// How quickly the bowling ball's pool bursts open.
constexpr float BurstSeconds = 0.2f;

} // namespace

void PaintEffectView::Bind(Parts parts) {
    _vfxView = std::move(parts.Vfx);
    _splashVfxView = std::move(parts.Splash);
    _sortingLayerController = std::move(parts.SortingLayer);
    _paintEffectTransform = std::move(parts.PaintEffect);
    _paintSplashTransform = std::move(parts.PaintSplash);
    _puddle = std::move(parts.Puddle);
}

void PaintEffectView::Setup(const Handle<IPlayer>& owner) {
    _owner = owner;
    if (owner) {
        const auto colors = owner->VfxColorProvider();
        _vfxView->ApplyVfxColors(colors, std::nullopt);
        if (_splashVfxView) {
            _splashVfxView->ApplyVfxColors(colors, std::nullopt);
        }
        // The puddle is a plain sprite outside the particle effects, so it needs its own colour,
        // half transparent.
        if (_puddle) {
            _puddle->SetColor(colors->GetVfxColor(VfxColorType::DefaultColor).WithAlpha(PuddleAlpha));
        }
    }
    Hide();
}

void PaintEffectView::Hide() {
    // The layouts hang the splash on a sibling node, so a splash that has just started plays on
    // after this.
    _paintEffectTransform->SetActive(false);
}

bool PaintEffectView::IsShowing() const {
    return _paintEffectTransform->ActiveSelf();
}

void PaintEffectView::Reset() {
    // Ends running tweens first, so that none of them writes over the zero scale set next.
    Tween::KillAll(*_paintEffectTransform);
    _paintEffectTransform->SetLocalScale(0.f);
    _paintEffectTransform->SetActive(true);
    if (_splashVfxView) {
        _splashVfxView->Stop();
    }
}

void PaintEffectView::PlaySplashEffect() {
    if (_splashVfxView) {
        _splashVfxView->Play();
    }
}

void PaintEffectView::Activate(float radius, float /*duration*/, Callback /*onComplete*/) {
    Reset();
    if (_sortingLayerController) {
        _sortingLayerController->SetSortingLayer(Owner().Position());
    }
    // The splash node does not inherit the paint node's scale, so it gets the radius itself.
    if (_paintSplashTransform) {
        _paintSplashTransform->SetLocalScale(radius);
    }
}

void PaintEffectView::SpreadPuddle(float seconds, float from) {
    if (!_puddle) {
        return;
    }
    // The puddle is a child of the paint node, so its scale is a share of the radius: 1 fills it,
    // whatever the radius is.
    Node& puddle = _puddle->Owner();
    Tween::KillAll(puddle);
    puddle.SetLocalScale(from);
    Tween::Scale(puddle, 1.f, seconds).Ease(Ease::OutQuad).Unscaled();
}

void PaintEffectView::Finish(const Callback& onComplete) {
    // Hidden before the call, so that a callback which activates this view again does not have its
    // new paint hidden.
    Hide();
    if (onComplete) {
        onComplete();
    }
}

// For a duration of 1 second the main effect is fitted to 1.1, the splash starts at 1 and the
// paint is hidden at 1.15.
void PaintCircleEffectView::Activate(float radius, float duration, Callback onComplete) {
    PaintEffectView::Activate(radius, duration, onComplete);
    _paintEffectTransform->SetLocalScale(radius);
    _vfxView->AdaptSimulationSpeed(duration + CircleOverhang);
    SpreadPuddle(duration);
    Tween::Sequence()
        .AppendCallback(this, [this] { _vfxView->Play(); })
        .AppendInterval(duration)
        .AppendCallback(this, [this] { PlaySplashEffect(); })
        .AppendInterval(CircleSplashSeconds)
        .AppendCallback(this, [this, onComplete] { Finish(onComplete); })
        .Unscaled();
}

float PaintConeEffectView::VariableSpeed(SpeedVariation variation, float duration) {
    // With speeds of 1.4 and 0.8, a duration of 0.35 gives t = 0.5 and a speed of 1.1. The clamp
    // holds the end speeds outside the range.
    const float t = std::clamp((duration - ConeShortest) / ConeRange, 0.f, 1.f);
    return variation.Short + t * (variation.Long - variation.Short);
}

void PaintConeEffectView::Activate(float radius, float duration, Callback onComplete) {
    PaintEffectView::Activate(radius, duration, onComplete);
    _paintEffectTransform->SetLocalScale(radius);
    const float speed = _vfxView->AdaptSimulationSpeed(duration);
    if (_particleWithVariableSpeed) {
        _particleWithVariableSpeed->SetSimulationSpeed(VariableSpeed(_speedVariation, duration));
    }
    // The wait follows the speed that was really set, not the duration: at a speed of 3 it is 1.5
    // / 3 + 0.1 = 0.6 seconds.
    Tween::Sequence()
        .AppendCallback(this, [this] { _vfxView->Play(); })
        .AppendInterval(ConeSeconds / speed + ConeOverhang)
        .OnComplete(this, [this, onComplete] { Finish(onComplete); })
        .Unscaled();
}

// The duration does not time this one; it finishes after its fixed Seconds.
void PaintBowlingEffectView::Activate(float radius, float duration, Callback onComplete) {
    PaintEffectView::Activate(radius, duration, onComplete);
    _paintEffectTransform->SetLocalScale(radius);
    SpreadPuddle(BurstSeconds, 0.3f);
    Tween::Sequence()
        .AppendCallback(this, [this] { _vfxView->Play(); })
        .AppendInterval(Seconds)
        .AppendCallback(this, [this, onComplete] { Finish(onComplete); })
        .Unscaled();
}

void TrailPulseEffectView::Activate(float radius, float duration, Callback onComplete) {
    PaintEffectView::Activate(radius, duration, onComplete);
    // Placed once per activation, so the pulse stays where it began when the owner moves on.
    if (_owner) {
        Owner().SetPosition(_owner->Transform().Position());
    }
    _paintEffectTransform->SetLocalScale(radius);
    // Sped up to fit a short pulse, but never slowed down to fill a long one.
    if (_vfxView->Duration() > duration) {
        _vfxView->AdaptSimulationSpeed(duration);
    }
    Tween::Sequence()
        .AppendCallback(this, [this] { _vfxView->Play(); })
        .AppendInterval(duration)
        .OnComplete(this, [this, onComplete] { Finish(onComplete); })
        .Unscaled();
}

void ExpandingPaintEffectView::Activate(float radius, float duration, Callback onComplete) {
    PaintEffectView::Activate(radius, duration, onComplete);
    // The scale grows evenly from the zero that Reset left: a radius of 4 over 2 seconds stands at
    // 2 after the first. The particles start beside it at time 0, and their speed is not adapted
    // here.
    Tween::Sequence()
        .Join(Tween::Scale(*_paintEffectTransform, radius, duration).Ease(Ease::Linear))
        .InsertCallback(0.f, this,
                        [this] {
                            _vfxView->Play();
                            SpreadPuddle(0.f, 1.f);
                        })
        .OnComplete(this,
                    [this, onComplete] {
                        PlaySplashEffect();
                        Finish(onComplete);
                    })
        .Unscaled();
}

} // namespace Corvel
