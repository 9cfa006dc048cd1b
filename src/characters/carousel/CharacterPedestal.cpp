/*
 * Runs the motion of one pedestal: body moves and cloud bursts started by trigger name, the sway
 * of a classic skin, the idle pulse of the two lights, the trails and the intro. The pulse starts
 * when the pedestal is enabled, unless _runIdleOnEnable is off, and is killed when it is
 * destroyed. Tweens carry a target or are kept in a field, so that one motion can be stopped
 * without touching the others.
 */
#include "characters/carousel/CharacterPedestal.h"

#include "engine/canvas/Image.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Node.h"

namespace Corvel {

namespace {

constexpr float IdleHalfSeconds = 2.f;
// Delay and growth add up: the intro tween ends 0.45 s after it is started, in unscaled time.
constexpr float IntroDelay = 0.2f;
constexpr float IntroSeconds = 0.25f;

} // namespace

void CharacterPedestalAnimator::SetTrigger(std::string_view trigger) {
    // Handled before the Body check, because the animator on the clouds is built with Clouds alone
    // and has no Body.
    if (trigger == CharacterPedestal::EmitTrigger) {
        if (Clouds) {
            Clouds->Play();
        }
        return;
    }
    if (!Body) {
        return;
    }
    Node& body = *Body;
    // Completing the running move first brings the body to that move's final scale, so quick
    // triggers don't pile up distortion. An unknown trigger also ends the running move, then
    // starts nothing.
    Tween::KillAll(body, /*complete=*/true);
    if (trigger == "Open") {
        Tween::PunchScale(body, {0.12f, -0.08f, 0.f}, 0.45f, 6);
    } else if (trigger == "Evolve") {
        Tween::Sequence()
            .Append(Tween::Scale(body, Vector3{1.15f, 0.85f, 1.f}, 0.12f).Ease(Ease::OutCubic))
            .Append(Tween::Scale(body, Vector3{0.92f, 1.12f, 1.f}, 0.12f).Ease(Ease::OutCubic))
            .Append(Tween::Scale(body, Vector3(1.f), 0.5f).Ease(Ease::OutElastic))
            .Target(body);
    } else if (trigger == "Change") {
        Tween::PunchScale(body, {0.18f, 0.18f, 0.f}, 0.4f, 8);
    } else if (trigger == "Discover") {
        body.SetLocalScale(Vector3{0.6f, 0.6f, 1.f});
        Tween::Scale(body, 1.f, 0.45f).Ease(Ease::OutBack).Target(body);
    }
}

void LegacySkinAnimator::OnEnable() {
    // Swings from -6 to 6 degrees in 1.6 s and back again, 3.2 s a cycle. The tween targets this
    // component, not the node, so OnDisable leaves alone other tweens on the same node, such as
    // the intro's scale.
    Tween::LocalRotate(Owner(), Vector3{0.f, 0.f, Degrees}, Seconds)
        .From(Vector3{0.f, 0.f, -Degrees})
        .Ease(Ease::InOutSine)
        .Loops(Tween::Forever, LoopMode::Yoyo)
        .Target(*this);
}

void LegacySkinAnimator::OnDisable() {
    Tween::KillAll(*this);
}

void CharacterPedestal::OnEnable() {
    if (_runIdleOnEnable) {
        RunIdleLights(true);
    }
}

void CharacterPedestal::OnDestroy() {
    RunIdleLights(false);
}

void CharacterPedestal::RunIdleLights(bool running) {
    // Everything on the lights is stopped before the early return, so calling this twice with true
    // restarts the pulse instead of stacking a second one.
    _idle.Kill();
    _idle = {};
    if (backLight) {
        Tween::KillAll(*backLight);
    }
    if (frontLight) {
        Tween::KillAll(*frontLight);
    }
    if (!running || !backLight || !frontLight) {
        return;
    }
    // One loop lasts 4 s: three tweens dim the lights together for 2 s, and three more, inserted
    // at the 2 s mark, brighten them together.
    _idle = Tween::Sequence()
                .Join(Tween::Fade(*backLight, 0.4f, IdleHalfSeconds).Ease(Ease::InOutSine))
                .Join(Tween::Fill(*backLight, 0.8f, IdleHalfSeconds).Ease(Ease::InOutSine))
                .Join(Tween::Fade(*frontLight, 0.8f, IdleHalfSeconds).Ease(Ease::InOutSine))
                .Insert(IdleHalfSeconds, Tween::Fade(*backLight, 0.5f, IdleHalfSeconds).Ease(Ease::InOutSine))
                .Insert(IdleHalfSeconds, Tween::Fill(*backLight, 1.f, IdleHalfSeconds).Ease(Ease::InOutSine))
                .Insert(IdleHalfSeconds, Tween::Fade(*frontLight, 1.f, IdleHalfSeconds).Ease(Ease::InOutSine))
                .Loops(Tween::Forever, LoopMode::Restart)
                .Target(*this);
}

void CharacterPedestal::EmitClouds() {
    if (cloudsFX) {
        cloudsFX->SetTrigger(EmitTrigger);
    }
}

void CharacterPedestal::PlayTrails(const Color& color) {
    if (!trailFx) {
        return;
    }
    trailFx->GetGraphic().SetColor(color);
    trailFx->Play();
}

void CharacterPedestal::PlayIntro() {
    if (!legacySkinAnimator) {
        return;
    }
    Node& animated = legacySkinAnimator->Owner();
    _skinAnimatorScaleInit = animated.LocalScale();
    animated.SetLocalScale(Vector3(0.f));
    _intro.Kill(/*complete=*/true);
    _intro = Tween::Scale(animated, _skinAnimatorScaleInit, IntroSeconds)
                 .Ease(Ease::OutBack)
                 .Delay(IntroDelay)
                 .Unscaled()
                 .Link(Owner());
}

} // namespace Corvel
