/*
 * Drives the reskinned gauge that follows the player. Values come in through SetValue, which fills
 * the ring, turns the glow and passes full or not full on to UpdateChargedState; a later fall to
 * nearly zero plays the shrink in OnFillReset. Two nested nodes are scaled separately: the outer
 * container for popping in and for the player's scale, the inner one for pulse and drain, so
 * neither tween overwrites the other. Showing and hiding meet in OnVisibilityChanged, which
 * refuses to show during a jump suppression.
 */
#include "powers/ui/PowerUIProgressViewV2.h"

#include "characters/config/CharactersViewConfiguration.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/particles/ParticleImage.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/text/Label.h"
#include "gameplay/vfx/utilities/VFXUtilities.h"

namespace Corvel {

namespace {

constexpr float ChargedFillPulse = 1.155f;
constexpr float ChargedTextPulse = 1.05f;
constexpr float PulseSeconds = 0.4f;
// A small margin above zero, so that a drain whose last value is 0.008, say, still counts as
// ended.
constexpr float DrainedFill = 0.01f;
constexpr float ComebackDelay = 1.4f;
constexpr float ColorEpsilon = 1e-10f;

// Returns the squared distance, alpha included, which is why it is compared with so small a limit.
float ColorDistance(Color a, Color b) {
    const Vector4 difference = a.ToVector4() - b.ToVector4();
    return glm::dot(difference, difference);
}

// Scale goes back to 1 first, so that the swing runs between 1 and `to`; starting from an
// interrupted scale would shift its lower end. One full swing takes 0.8 seconds.
void Pulse(Node& node, float to) {
    Tween::KillAll(TweenKey(node));
    node.SetLocalScale(1.f);
    Tween::Scale(node, to, PulseSeconds).Ease(Ease::InOutSine).Loops(Tween::Forever, LoopMode::Yoyo);
}

} // namespace

void PowerUIProgressViewV2::StopAllTweens() {
    _cta->StopTweens();
    for (const Handle<Node>& node : {_textContainer, _fillScaleTransform, _fillContainer}) {
        if (node) {
            Tween::KillAll(TweenKey(*node));
        }
    }
    if (_canvasGroup) {
        Tween::KillAll(TweenKey(*_canvasGroup));
    }
    Tween::KillAll(TweenKey(Owner()));
    Tween::KillAll(TweenKey(*this));
}

void PowerUIProgressViewV2::ResetForReuse() {
    // First, because a tween left running would write over the scales and alpha set below.
    StopAllTweens();
    _isCharged = false;
    _wasCharged = false;
    _jumpSuppressed = false;
    _targetScale = 1.f;
    if (_fillContainer) {
        _fillContainer->SetLocalScale(0.f);
    }
    if (_fillScaleTransform) {
        _fillScaleTransform->SetLocalScale(1.f);
    }
    if (_textContainer) {
        _textContainer->SetLocalScale(1.f);
    }
    if (_canvasGroup) {
        _canvasGroup->SetAlpha(0.f);
    }
    _cta->Reset();
    if (_fillGlow) {
        _fillGlow->SetActive(true);
    }
    StopChargedParticles();
}

void PowerUIProgressViewV2::Initialize(const CharacterClass* characterClass, PowersTriggerType /*triggerType*/,
                                       bool isLocalPlayer) {
    // Leaves the gauge at scale 0 and alpha 0, so even the local player's stays unseen until
    // SetEnabled(true) or SetVisible(true). `_lastColor` survives the reset because the parts
    // still wear that colour.
    ResetForReuse();
    if (characterClass) {
        SetupColor(characterClass->Color);
    }
    _isLocalPlayer = isLocalPlayer;
    if (_fillContainer) {
        _fillContainer->SetLocalScale(0.f);
    }
    if (_canvasGroup) {
        _canvasGroup->SetAlpha(0.f);
        // A bot's gauge never shows.
        _canvasGroup->Owner().SetActive(isLocalPlayer);
    }
    _cta->SetShown(false);
    // The shockwave hangs from the root and not from the canvas group, so switching the group off
    // doesn't cover it.
    if (_shockwaveParticles) {
        _shockwaveParticles->Owner().SetActive(isLocalPlayer);
    }
    if (_textContainer) {
        _textContainer->SetActive(isLocalPlayer);
    }
}

void PowerUIProgressViewV2::SetupColor(Color color) {
    if (ColorDistance(color, _lastColor) < ColorEpsilon) {
        return;
    }
    _lastColor = color;
    if (_fillImage) {
        _fillImage->SetColor(color);
    }
    if (_text) {
        _text->SetColor(Colors::White);
        _text->SetOutline(color, 0.12f);
        _text->SetShadow(color, {0.f, -0.06f});
    }
    VFXUtilities::SetParticleColor(_shockwaveParticles, color);
    VFXUtilities::ChangeParticleImageColor(_ringParticles, color);
}

float PowerUIProgressViewV2::FillAmount() const {
    return _fillImage ? _fillImage->FillAmount() : 0.f;
}

float PowerUIProgressViewV2::FillScale() const {
    return _fillContainer ? _fillContainer->LocalScale().x : 0.f;
}

void PowerUIProgressViewV2::SetValue(float value, bool /*instant*/) {
    if (_fillImage) {
        _fillImage->SetFillAmount(value);
    }
    if (_fillGlow) {
        // The glow sits at the top edge of a pivot that turns with the fill: at 0.25 the pivot
        // stands at -90 degrees, which keeps the glow at the end of the filled arc.
        _fillGlow->SetLocalEulerAngles({0.f, 0.f, -360.f * value});
    }
    UpdateChargedState(value >= 1.f);
    // Runs after UpdateChargedState on purpose. When the value drops from 1 straight to 0, that
    // call starts a tween back to scale 1, and OnFillReset has to kill it and shrink the fill
    // instead.
    if (value <= DrainedFill && _wasCharged) {
        _wasCharged = false;
        OnFillReset();
    }
}

void PowerUIProgressViewV2::UpdateChargedState(bool charged) {
    if (!_cta->TakeChargedChange(charged, _isCharged, _jumpSuppressed)) {
        return;
    }
    if (charged) {
        // Stays set after the charge itself ends. Over the values 1, 0.5 and 0.01 the pulse stops
        // at 0.5, and the shrink plays once at 0.01.
        _wasCharged = true;
        if (_fillGlow) {
            _fillGlow->SetActive(false);
        }
        if (_shockwaveParticles) {
            _shockwaveParticles->Play();
        }
        if (_ringParticles) {
            _ringParticles->Play();
        }
        if (_fillScaleTransform) {
            Pulse(*_fillScaleTransform, ChargedFillPulse);
        }
        if (_textContainer) {
            Pulse(*_textContainer, ChargedTextPulse);
        }
        // As `_isCharged` is read when the lambda is called, the hint can take account of a charge
        // used up within the eight seconds.
        _cta->TryShowDelayed(*this, _isLocalPlayer, [this] { return _isCharged; });
        return;
    }
    if (_fillGlow) {
        _fillGlow->SetActive(true);
    }
    StopChargedParticles();
    // The kill is needed because the pulse loops forever and would go on fighting the return to 1.
    if (_fillScaleTransform) {
        Tween::KillAll(TweenKey(*_fillScaleTransform));
        Tween::Scale(*_fillScaleTransform, 1.f, 0.1f);
    }
    if (_textContainer) {
        Tween::KillAll(TweenKey(*_textContainer));
        Tween::Sequence()
            .Append(Tween::Scale(*_textContainer, 0.7f, 0.1f))
            .Append(Tween::Scale(*_textContainer, 1.f, 0.2f).Ease(Ease::OutBack))
            .Target(*_textContainer);
    }
    _cta->SetShown(false);
}

void PowerUIProgressViewV2::OnFillReset() {
    if (!_fillScaleTransform) {
        return;
    }
    Node& fill = *_fillScaleTransform;
    Tween::KillAll(TweenKey(fill));
    // Shrinks, stays away and springs back: 0.2 + 1.4 + 0.3, or 1.9 seconds in all. A new charge
    // in that time kills the sequence through Pulse, and the fill is back at full size at once.
    Tween::Sequence()
        .Append(Tween::Scale(fill, 0.f, 0.2f))
        .AppendInterval(ComebackDelay)
        .Append(Tween::Scale(fill, 1.f, 0.3f).Ease(Ease::OutBack))
        .Target(fill);
}

void PowerUIProgressViewV2::SetEnabled(bool isEnabled) {
    if (!isEnabled) {
        UpdateChargedState(false);
        // Cleared so that a low value sent after the gauge was disabled doesn't play the end of a
        // drain.
        _wasCharged = false;
        OnVisibilityChanged(false);
        return;
    }
    if (!_jumpSuppressed) {
        OnVisibilityChanged(true);
    }
}

void PowerUIProgressViewV2::OnVisibilityChanged(bool isVisible) {
    if (isVisible) {
        if (_jumpSuppressed) {
            return;
        }
        // Pops to `_targetScale` and not to 1, so a scale that was set while the gauge was hidden
        // takes effect here.
        if (_fillContainer) {
            Tween::KillAll(TweenKey(*_fillContainer));
            Tween::Scale(*_fillContainer, _targetScale, 0.3f).Ease(Ease::OutBack);
        }
        if (_canvasGroup) {
            Tween::KillAll(TweenKey(*_canvasGroup));
            Tween::Fade(*_canvasGroup, 1.f, 0.3f);
        }
        return;
    }
    // Hiding is immediate, whereas showing takes 0.3 seconds. The kills come first, or a pop still
    // under way would bring the gauge back.
    if (_fillContainer) {
        Tween::KillAll(TweenKey(*_fillContainer));
        _fillContainer->SetLocalScale(0.f);
    }
    if (_canvasGroup) {
        Tween::KillAll(TweenKey(*_canvasGroup));
        _canvasGroup->SetAlpha(0.f);
    }
    StopChargedParticles();
}

void PowerUIProgressViewV2::SetVisible(bool isVisible) {
    if (!(_jumpSuppressed && isVisible)) {
        OnVisibilityChanged(isVisible);
    }
}

void PowerUIProgressViewV2::SetSkinVisible(bool isVisible) {
    SetVisible(isVisible);
}

void PowerUIProgressViewV2::SetCtaSuppressed(bool suppress) {
    _cta->SetSuppressed(suppress, _isCharged);
}

void PowerUIProgressViewV2::SetJumpSuppressed(bool suppress) {
    if (suppress == _jumpSuppressed) {
        return;
    }
    _jumpSuppressed = suppress;
    if (suppress) {
        OnVisibilityChanged(false);
        return;
    }
    // OnVisibilityChanged reads `_jumpSuppressed`, so the flag must already be false by now. Bots
    // are left out.
    if (_isLocalPlayer) {
        OnVisibilityChanged(true);
    }
    if (_isCharged) {
        // Hiding stopped the charged particles, so the charge is presented as new to start them,
        // the pulse and the hint again.
        _isCharged = false;
        UpdateChargedState(true);
    }
}

void PowerUIProgressViewV2::SetScale(float scale) {
    _targetScale = scale;
    // A gauge at scale 0 is hidden, and this tween would pop it into view; the new scale is only
    // remembered for the next time it shows.
    if (_jumpSuppressed || !_fillContainer || _fillContainer->LocalScale().x <= 0.001f) {
        return;
    }
    Tween::KillAll(TweenKey(*_fillContainer));
    Tween::Scale(*_fillContainer, scale, 0.3f).Ease(Ease::OutBack);
}

void PowerUIProgressViewV2::StopChargedParticles() {
    if (_shockwaveParticles) {
        _shockwaveParticles->StopAndClear();
    }
    if (_ringParticles) {
        _ringParticles->StopAndClear();
    }
}

bool PowerUIProgressViewV2::VisibleCta() const {
    return _cta->IsVisible();
}

// The label and the tween callbacks refer to this view, so they are stopped before it goes.
void PowerUIProgressViewV2::OnDestroy() {
    StopAllTweens();
}

} // namespace Corvel
