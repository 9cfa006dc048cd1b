/*
 * Plays a burst of sparks and a pulsing glow over the node it is built on. Play starts from a
 * clean state through Stop, and a tween then drives ShowPulse, which derives the glow's look from
 * the progress alone.
 */
#include "gameplay/hud/leaderboard/RankUpHighlightVfx.h"

#include "engine/canvas/CanvasMesh.h"
#include "engine/canvas/Image.h"
#include "engine/math/Color.h"
#include "engine/math/Scalar.h"
#include "engine/particles/ParticleImage.h"
#include "engine/tween/Ease.h"
#include "gameplay/hud/HudEffects.h"
#include "ui/kit/Kit.h"

namespace Corvel {

namespace {

// Two pulses of 0.35 seconds make the glow last 0.7.
constexpr int PulseCount = 2;
constexpr float PulseDuration = 0.35f;
constexpr float PeakAlpha = 0.8f;
constexpr float StretchFromScale = 0.4f;

} // namespace

Ref<RankUpHighlightVfx> RankUpHighlightVfx::Build(Node& parent) {
    const auto root = Kit::Group(parent, "RankUp");
    auto& effect = root.Add<RankUpHighlightVfx>();
    effect._glow = Kit::Box(root, Colors::White.WithAlpha(0.f)).Fill(-6.f);
    effect._glow->SetBox(RoundedBox::Blurred(RoundedBox::Round, 14.f));
    effect._particles = HudEffects::Sparks(root, Kit::Theme::Gold, 170.f, 8);
    return effect;
}

void RankUpHighlightVfx::Play() {
    // Played again in the middle of a pulse, the effect starts over and no two tweens drive the
    // same glow.
    Stop();
    _particles->Play();
    _pulse =
        Tween::Progress(this, PulseDuration, [this](float t) { ShowPulse(t); }).Ease(Ease::Linear).Loops(PulseCount);
}

void RankUpHighlightVfx::Stop() {
    // The tween has to end before the glow is reset below, or its next step would light it again.
    _pulse.Kill();
    _particles->StopAndClear();
    // The end of a pulse has an alpha of 0, so this hides the glow.
    ShowPulse(1.f);
}

void RankUpHighlightVfx::ShowPulse(float t) const {
    _glow->SetAlpha(PeakAlpha * Math::PingPong(2.f * t, 1.f));
    _glow->Owner().SetLocalScale({1.f, Math::Lerp(StretchFromScale, 1.f, 2.f * t), 1.f});
}

} // namespace Corvel
