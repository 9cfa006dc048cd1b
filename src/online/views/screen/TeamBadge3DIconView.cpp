/*
 * Animates the badge through three linked stages: an intro that grows and spins it, a burst of
 * effects, and an endless idle sway. PlayIntro builds a sequence whose callbacks start PlayEffects
 * and PlayIdle, so one call runs the whole show. The stages live in separate tweens, which lets
 * the burst outlast the intro and overlap the sway, and StopAnimations has to kill them all. The
 * resting scale and position taken on wake are what each stage starts from or returns to.
 */
#include "online/views/screen/TeamBadge3DIconView.h"

#include "engine/art/Art.h"
#include "engine/canvas/Image.h"
#include "engine/math/Scalar.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Node.h"

namespace Corvel::Online {

namespace {

constexpr float GlowFadeInSeconds = 0.25f;
constexpr float GlowFadeOutSeconds = 1.5f;
constexpr float RaysScaleInSeconds = 0.25f;
constexpr float Rays2ScaleInSeconds = 0.5f;
constexpr float RaysHideSeconds = 0.5f;
constexpr float RaysTurnSeconds = 10.f;
constexpr float IdleBob = 5.f;
constexpr float IdleYawDegrees = 15.f;
constexpr float IdleCycleSeconds = 2.f;

/// Turns `node` about its upright, from `from` to `to` degrees.
Tween Yaw(Node& node, float from, float to, float seconds) {
    return Tween::Value(&node, from, to, seconds,
                        [&node](float degrees) { node.SetLocalEulerAngles({0.f, degrees, 0.f}); });
}

/// One endless turn of a fan of rays about the view axis, one way or the other.
Tween Turn(Image& rays, float direction) {
    // A linear 360 degrees in 10 seconds is a steady 36 degrees a second, and since a full turn
    // ends where it began, the loop shows no seam.
    Node& node = rays.Owner();
    return Tween::Value(&node, 0.f, 360.f * direction, RaysTurnSeconds,
                        [&node](float degrees) { node.SetLocalEulerAngles({0.f, 0.f, degrees}); })
        .Ease(Ease::Linear)
        .Loops(-1);
}

} // namespace

void TeamBadge3DIconView::OnWake() {
    // The resting pose has to be read before HideImmediate below, which writes it back, and before
    // any intro, which sets the root's scale to zero.
    _baseScale = Owner().LocalScale();
    if (_parts.Content) {
        _contentBasePosition = _parts.Content->LocalPosition();
    }
    HideImmediate();
}

void TeamBadge3DIconView::OnDisable() {
    StopAnimations();
}

void TeamBadge3DIconView::SetTeam(bool isBlue, bool isFlipped) {
    const Visuals& visuals = isBlue ? _parts.Blue : _parts.Red;
    // The flag follows the call even when the sprite name is empty, in which case the image, its
    // mirroring and _shownSprite stay as they were.
    _isFlipped = isFlipped;
    if (_parts.TeamImage && !visuals.TeamSprite.empty()) {
        _parts.TeamImage->SetSprite(Art::Get(visuals.TeamSprite));
        _shownSprite = visuals.TeamSprite;
        Node& image = _parts.TeamImage->Owner();
        const Vector3 scale = image.LocalScale();
        // Taking the absolute value first makes the mirroring repeatable: a width scale of -1
        // flipped again stays -1 instead of turning back to 1.
        image.SetLocalScale({isFlipped ? -std::abs(scale.x) : std::abs(scale.x), scale.y, scale.z});
    }
    if (_parts.GlowImage) {
        // Only the hue changes here; the current alpha is kept because the fades in PlayEffects
        // and the reset control it.
        _parts.GlowImage->SetColor(visuals.GlowColor.WithAlpha(_parts.GlowImage->GetColor().a));
    }
    for (const Handle<ParticleImage>& particles : {_parts.Particles, _parts.Impact}) {
        if (particles) {
            particles->Effect().color = ParticleColor(visuals.PaintParticlesColor);
        }
    }
}

void TeamBadge3DIconView::PlayIntro(bool isWinner) {
    // Running tweens are killed before the reset, since a live one would write its own values over
    // the cleared alpha, scales and angles.
    StopAnimations();
    ResetEffects();
    Node& root = Owner();
    root.SetLocalScale(Vector3(0.f));
    if (_parts.Content) {
        _parts.Content->SetLocalPosition(_contentBasePosition);
        _parts.Content->SetLocalEulerAngles({});
        _parts.Content->SetActive(true);
    }
    Node* spin = _parts.SpinRoot ? _parts.SpinRoot.Get() : nullptr;
    if (spin) {
        spin->SetLocalEulerAngles({});
    }
    // Two whole turns make 720 degrees, so the spin ends facing front, the angle from which the
    // idle sway starts.
    const float turns = 360.f * static_cast<float>(SpinCount);
    // The timeline is: grow to 1.5 times the resting scale and spin until 1 s, hold until 1.1 s,
    // start the effects, settle to the resting scale by 1.35 s, then idle.
    _intro = Tween::Sequence().Target(root);
    _intro.Append(Tween::Scale(root, _baseScale * OvershootScale, IntroDurationSeconds).Ease(Ease::OutCubic));
    if (spin) {
        _intro.Join(Yaw(*spin, 0.f, turns, IntroDurationSeconds).Ease(Ease::OutCubic));
    }
    _intro.AppendInterval(HoldSeconds);
    _intro.AppendCallback(this, [this] { PlayEffects(); });
    _intro.Append(Tween::Scale(root, _baseScale, SettleSeconds).Ease(Ease::OutBack));
    // The impact is placed at an absolute 1 s, the moment the growth ends, so it comes before the
    // hold and does not push back the later steps. A losing badge skips it.
    if (isWinner && _parts.Impact) {
        _intro.InsertCallback(ImpactDelaySeconds, this, [this] { _parts.Impact->Play(); });
    }
    // Idling comes last because it writes the same spin angles as the intro's Yaw; run together,
    // the two would overwrite each other.
    _intro.AppendCallback(this, [this] { PlayIdle(); });
}

void TeamBadge3DIconView::PlayEffects() {
    if (EffectsSeconds <= 0.f) {
        return;
    }
    if (_parts.Particles) {
        _parts.Particles->Play();
    }
    _effects.Kill();
    // A sequence of its own lets the burst run on after the intro has finished at 1.35 s.
    _effects = Tween::Sequence().Target(Owner());
    if (_parts.GlowImage) {
        _effects.Insert(0.f, Tween::Fade(*_parts.GlowImage, GlowAlpha, GlowFadeInSeconds));
    }
    if (_parts.RaysImage) {
        _raysSpin.Kill();
        _raysSpin = Turn(*_parts.RaysImage, 1.f);
        _effects.Insert(0.f, Tween::Scale(_parts.RaysImage->Owner(), 1.f, RaysScaleInSeconds).Ease(Ease::OutBack));
    }
    if (_parts.RaysImage2) {
        _raysSpin2.Kill();
        _raysSpin2 = Turn(*_parts.RaysImage2, -1.f);
        _effects.Insert(0.f, Tween::Scale(_parts.RaysImage2->Owner(), 1.f, Rays2ScaleInSeconds).Ease(Ease::OutBack));
    }
    // The moment passes: the paint stops, the glow goes and the rays fold away.
    _effects.InsertCallback(EffectsSeconds, this, [this] {
        if (_parts.Particles) {
            _parts.Particles->Stop();
        }
    });
    if (_parts.GlowImage) {
        _effects.Insert(EffectsSeconds, Tween::Fade(*_parts.GlowImage, 0.f, GlowFadeOutSeconds));
    }
    for (const Handle<Image>& rays : {_parts.RaysImage, _parts.RaysImage2}) {
        if (rays) {
            _effects.Insert(EffectsSeconds, Tween::Scale(rays->Owner(), 0.f, RaysHideSeconds).Ease(Ease::InBack));
        }
    }
    // Appended after the longest step, this stops the turning once the rays have shrunk away. With
    // a glow that is 4.5 s in (3 plus 1.5); with rays alone it is 3.5 s.
    _effects.AppendCallback(this, [this] {
        _raysSpin.Kill();
        _raysSpin2.Kill();
    });
}

void TeamBadge3DIconView::PlayIdle() {
    if (!Owner().ActiveInHierarchy() || !_parts.Content) {
        return;
    }
    Node& content = *_parts.Content;
    Node* spin = _parts.SpinRoot ? _parts.SpinRoot.Get() : nullptr;
    const Vector3 base = _contentBasePosition;
    _idle.Kill();
    // Up and turning one way, then down and turning back, for as long as the badge stays.
    _idle = Tween::Progress(this, IdleCycleSeconds, [&content, spin, base](float t) {
                // One sine wave drives both motions. At a quarter of the cycle the badge is 5
                // units up and turned -15 degrees, at three quarters 5 down and turned +15, and
                // both ends are zero, so the loop joins smoothly.
                const float wave = std::sin(t * Math::Tau);
                content.SetLocalPosition(base + Vector3(0.f, IdleBob * wave, 0.f));
                if (spin) {
                    spin->SetLocalEulerAngles({0.f, -IdleYawDegrees * wave, 0.f});
                }
            }).Loops(-1);
}

void TeamBadge3DIconView::ResetEffects() {
    if (_parts.Impact) {
        _parts.Impact->StopAndClear();
    }
    if (_parts.Particles) {
        _parts.Particles->StopAndClear();
    }
    if (_parts.GlowImage) {
        _parts.GlowImage->SetAlpha(0.f);
    }
    for (const Handle<Image>& rays : {_parts.RaysImage, _parts.RaysImage2}) {
        if (rays) {
            rays->Owner().SetLocalScale(Vector3(0.f));
            rays->Owner().SetLocalEulerAngles({});
        }
    }
}

void TeamBadge3DIconView::StopAnimations() {
    _intro.Kill();
    _effects.Kill();
    _idle.Kill();
    _raysSpin.Kill();
    _raysSpin2.Kill();
}

void TeamBadge3DIconView::HideImmediate() {
    StopAnimations();
    ResetEffects();
    // The root goes back to its resting scale, not to zero; it is the inactive Content that hides
    // the badge, and PlayIntro activates it again.
    Owner().SetLocalScale(_baseScale);
    if (_parts.SpinRoot) {
        _parts.SpinRoot->SetLocalEulerAngles({});
    }
    if (_parts.Content) {
        _parts.Content->SetLocalPosition(_contentBasePosition);
        _parts.Content->SetLocalEulerAngles({});
        _parts.Content->SetActive(false);
    }
}

} // namespace Corvel::Online
