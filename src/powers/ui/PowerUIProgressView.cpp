/*
 * Drives the classic gauge. Initialize dresses it for a class and empties it, SetValue moves the
 * ring, and a value that reaches 1 goes through UpdateChargedState, which enables the gauge,
 * starts the pulse and asks the label to show after a delay. Whether the gauge is seen depends on
 * the node's active flag, its scale and the canvas group's alpha together, and jump suppression
 * outranks requests to show it. Tweens are keyed by their target, so a new one first kills
 * whatever still runs on that key.
 */
#include "powers/ui/PowerUIProgressView.h"

#include "characters/config/CharactersViewConfiguration.h"
#include "engine/art/Art.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/particles/ParticleImage.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "gameplay/vfx/utilities/VFXUtilities.h"

namespace Corvel {

namespace {

constexpr float ShowDelay = 1.f;
constexpr float PopSeconds = 0.3f;
constexpr float FillSeconds = 0.2f;
constexpr float ChargedPulse = 1.05f;
constexpr float PulseSeconds = 0.4f;
// Compared with a squared distance, so it stands for a difference of 1e-5. One step of an 8-bit
// channel, 1/255, squares to about 1.5e-5 and still counts as a change.
constexpr float ColorEpsilon = 1e-10f;

} // namespace

// Suppression is cleared before SetEnabled, which would otherwise return before it starts the pop.
// A null class gives the default icon and leaves the ring's sprite and colour as they were.
void PowerUIProgressView::Initialize(const CharacterClass* characterClass, PowersTriggerType triggerType,
                                     bool isLocalPlayer) {
    if (_visual) {
        _visual->SetLocalScale(0.f);
    }
    _isLocalPlayer = isLocalPlayer;
    // A bot's gauge starts out hidden by its skin: SetEnabled passes this flag to the node's
    // active state, so charging alone doesn't reveal it before SetSkinVisible(true).
    _isSkinVisible = isLocalPlayer;
    _cta->Reset();
    _jumpSuppressed = false;
    SetupIcon(characterClass ? characterClass->Icon : std::string());
    SetupIconContainer(characterClass ? characterClass->IconContainer : std::string());
    if (characterClass) {
        SetupColor(characterClass->Color);
    }
    SetupText(triggerType == PowersTriggerType::DoubleTap);
    SetIconHighlight(false);
    // The ring is emptied before SetEnabled starts the pop, and without a tween, so that the old
    // fill isn't seen running down.
    SetValue(0.f, /*instant=*/true);
    SetEnabled(isLocalPlayer);
    if (_particleImage) {
        _particleImage->Stop();
    }
    if (_visualCanvasGroup) {
        _visualCanvasGroup->SetAlpha(1.f);
    }
    if (_multiplierFx) {
        _multiplierFx->Stop();
    }
    _isMultiplied = false;
}

void PowerUIProgressView::SetupIcon(const std::string& sprite) {
    if (_icon) {
        _icon->SetSprite(Art::Get(sprite.empty() ? _defaultIcon : sprite));
    }
}

void PowerUIProgressView::SetupIconContainer(const std::string& sprite) {
    if (_fill && !sprite.empty()) {
        _fill->SetSprite(Art::Get(sprite));
    }
}

void PowerUIProgressView::SetupColor(Color color) {
    const Vector4 difference = color.ToVector4() - _lastColor.ToVector4();
    // Skips the repaint when the class colour is the one already applied. `_lastColor` starts as
    // transparent black, so a first opaque colour differs by at least 1 in alpha alone and gets
    // through.
    if (glm::dot(difference, difference) < ColorEpsilon) {
        return;
    }
    _lastColor = color;
    if (_fill) {
        _fill->SetColor(color);
    }
    if (_text) {
        _text->SetColor(Colors::White);
        _text->SetOutline(color, 0.12f);
        _text->SetShadow(color, {0.f, -0.06f});
    }
    for (const Handle<ParticleImage>& particles : _particles) {
        VFXUtilities::ChangeParticleImageColor(particles, color);
    }
}

void PowerUIProgressView::SetupText(bool isDoubleTap) {
    if (!_text) {
        return;
    }
    // The view points at a string literal, which lives as long as the program, so the lambda below
    // can keep it and translate again later.
    const std::string_view term =
        isDoubleTap ? "CharacterPowers/cp_gauge_double_tap" : "CharacterPowers/cp_gauge_release";
    // The bidirectional layout puts the mark at the end of a sentence that reads from the right.
    _text->SetLocalizedText([term] { return Localization::Exclaimed(Localization::Translate(term)); });
    _cta->SetShown(false);
}

void PowerUIProgressView::SetIconHighlight(bool isHighlighted) {
    if (_icon) {
        _icon->SetColor(isHighlighted ? Colors::White : _iconDisabledColor);
    }
}

void PowerUIProgressView::SetValue(float value, bool instant) {
    if (_fill) {
        // A fill tween still running would go on writing its own values over the new one.
        Tween::KillAll(TweenKey(*_fill));
        // Before the gauge has popped in there is nothing to animate for, so the fill is set
        // directly.
        if (instant || !_isShown) {
            _fill->SetFillAmount(value);
        } else {
            Tween::Fill(*_fill, value, FillSeconds);
        }
    }
    UpdateChargedState(value >= 1.f);
}

void PowerUIProgressView::SetEnabled(bool isEnabled) {
    if (IsDestroyed() || !_visual) {
        return;
    }
    Node& visual = *_visual;
    if (isEnabled) {
        _tween.Kill();
        // Flips `_isShown` at the moment the pop below begins, since both wait ShowDelay. Killing
        // the earlier call first means that enabling twice restarts the wait instead of leaving
        // two calls pending.
        _tween = DelayCall(ShowDelay, [this] { _isShown = true; });
        // The delayed call above still runs, so `_isShown` becomes true during the suppression and
        // SetJumpSuppressed(false) can then bring the gauge back.
        if (_jumpSuppressed) {
            return;
        }
        visual.SetActive(_isSkinVisible);
        Tween::KillAll(TweenKey(visual));
        visual.SetLocalScale(0.f);
        Tween::Scale(visual, 1.f, PopSeconds).Ease(Ease::OutBack).Delay(ShowDelay);
        return;
    }
    _tween.Kill();
    _cta->StopTweens();
    Tween::KillAll(TweenKey(Owner()));
    if (_particleImage) {
        _particleImage->Stop();
    }
    if (!_isShown) {
        return;
    }
    Tween::KillAll(TweenKey(visual));
    // The node is switched off and `_isShown` cleared only when the shrink has ended, 0.3 seconds
    // later. Until then IsShown() still returns true.
    Tween::Scale(visual, 0.f, PopSeconds).Ease(Ease::InBack).OnComplete(this, [this] {
        if (_visual) {
            _visual->SetActive(false);
        }
        _isShown = false;
    });
}

void PowerUIProgressView::UpdateChargedState(bool charged) {
    // SetValue comes here on each update, so the effects below must run on a change of state only;
    // otherwise the pulse would restart from scale 1 each time.
    if (!_cta->TakeChargedChange(charged, _isCharged, _jumpSuppressed)) {
        return;
    }
    if (charged) {
        // Activates the node, which a bot's gauge needs, but also sets the scale to 0 and queues a
        // delayed pop. The block on `_visual` below kills that pop and sets the scale to 1, so a
        // charged gauge appears at once and has to come after this call.
        SetEnabled(true);
        SetIconHighlight(true);
        if (_particleImage) {
            _particleImage->Play();
        }
        if (_multiplierFx) {
            _multiplierFx->Stop();
        }
        if (_visual) {
            Tween::KillAll(TweenKey(*_visual));
            _visual->SetLocalScale(1.f);
            Tween::Scale(*_visual, ChargedPulse, PulseSeconds)
                .Ease(Ease::InOutSine)
                .Loops(Tween::Forever, LoopMode::Yoyo);
        }
        // The lambda reads `_isCharged` when it is called, not now, so a charge spent during the
        // wait is seen as spent.
        _cta->TryShowDelayed(*this, _isLocalPlayer, [this] { return _isCharged; });
        return;
    }
    if (_particleImage) {
        _particleImage->StopAndClear();
    }
    // Charging stopped the boost effect but left `_isMultiplied` alone, so a multiplier that is
    // still on gets its effect back here.
    if (_isMultiplied && _multiplierFx) {
        _multiplierFx->Play();
    }
    if (_visual) {
        Node& visual = *_visual;
        Tween::KillAll(TweenKey(visual));
        // Dips to 0.7 and springs back to 1, 0.3 seconds in all. Target ties the whole sequence to
        // the node's key, so that a later KillAll on that key ends it too.
        Tween::Sequence()
            .Append(Tween::Scale(visual, 0.7f, 0.1f))
            .Append(Tween::Scale(visual, 1.f, 0.2f).Ease(Ease::OutBack))
            .Target(visual);
    }
    _cta->SetShown(false);
}

void PowerUIProgressView::SetVisible(bool isVisible) {
    // Hiding passes during a jump suppression, showing doesn't. Only the alpha changes here; the
    // active flag and `_isShown` keep their state.
    if (_jumpSuppressed && isVisible) {
        return;
    }
    if (_visualCanvasGroup) {
        _visualCanvasGroup->SetAlpha(isVisible ? 1.f : 0.f);
    }
}

void PowerUIProgressView::SetSkinVisible(bool isVisible) {
    // The local player's gauge ignores a hidden skin.
    _isSkinVisible = isVisible || _isLocalPlayer;
    if (!_visual) {
        return;
    }
    if (!_isSkinVisible) {
        _visual->SetActive(false);
        return;
    }
    _visual->SetActive(_isShown && !_jumpSuppressed);
}

void PowerUIProgressView::SetMultiplierEnabled(bool isEnabled) {
    _isMultiplied = isEnabled;
    if (!_multiplierFx) {
        return;
    }
    if (isEnabled) {
        _multiplierFx->Play();
    } else {
        _multiplierFx->StopAndClear();
    }
}

void PowerUIProgressView::SetCtaSuppressed(bool suppress) {
    _cta->SetSuppressed(suppress, _isCharged);
}

void PowerUIProgressView::SetJumpSuppressed(bool suppress) {
    if (suppress == _jumpSuppressed) {
        return;
    }
    // Set before the calls below, because UpdateChargedState and, through it, SetEnabled read the
    // flag.
    _jumpSuppressed = suppress;
    if (suppress) {
        if (_visual) {
            Tween::KillAll(TweenKey(*_visual));
            _visual->SetActive(false);
        }
        if (_visualCanvasGroup) {
            _visualCanvasGroup->SetAlpha(0.f);
        }
        if (_particleImage) {
            _particleImage->StopAndClear();
        }
        return;
    }
    // The local player's gauge returns even if its show delay hasn't ended. A bot's returns only
    // if it had popped in and its skin is visible.
    const bool shown = _isSkinVisible && (_isShown || _isLocalPlayer);
    if (_visual) {
        _visual->SetActive(shown);
    }
    if (_visualCanvasGroup) {
        _visualCanvasGroup->SetAlpha(shown ? 1.f : 0.f);
    }
    if (_isCharged) {
        // Clearing the flag makes the stored charge look new, so UpdateChargedState replays the
        // particles and pulse that the suppression stopped.
        _isCharged = false;
        UpdateChargedState(true);
    }
}

bool PowerUIProgressView::VisibleCta() const {
    return _cta->IsVisible();
}

void PowerUIProgressView::OnDestroy() {
    // The delayed call captures `this`, so it must not outlive the view. The other tweens are
    // ended by key, each after a check that its handle still points at something.
    _tween.Kill();
    _cta->StopTweens();
    for (const Handle<Node>& node : {_visual}) {
        if (node) {
            Tween::KillAll(TweenKey(*node));
        }
    }
    for (const Handle<Image>& image : {_fill, _icon}) {
        if (image) {
            Tween::KillAll(TweenKey(*image));
        }
    }
    if (_visualCanvasGroup) {
        Tween::KillAll(TweenKey(*_visualCanvasGroup));
    }
    Tween::KillAll(TweenKey(Owner()));
}

} // namespace Corvel
