/*
 * Builds a confetti burst once and fires it on demand with sound and haptics, and scales nodes
 * into view; it keeps no state, so the caller holds the confetti handle between building and
 * playing.
 */
#include "meta/levelend/Celebration.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "core/services/ServiceController.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "features/devicetier/adapters/UIParticleAdapterView.h"
#include "ui/kit/Theme.h"

namespace Corvel {

namespace {

constexpr float PopSeconds = 0.35f;

} // namespace

Handle<ParticleImage> Celebration::BuildConfetti(Node& parent) {
    using namespace Kit::Tones;
    // Two bursts overlap: 60 pieces at once and 50 more a quarter of a second later, while the
    // first, living at least 1.6 seconds, are still in the air.
    const auto confetti = ParticleImage::Build(
        parent, "Confetti",
        {.sprite = "particles/confetti",
         .playOnEnable = false,
         .unscaledTime = true,
         .bursts = {{.count = 60}, {.count = 50, .time = 0.25f}},
         .shape = ParticleShape::Ring(80.f),
         .lifetime = {1.6f, 2.4f},
         .speed = {400, 1900},
         .size = {30, 52},
         .rotation = {0, 360},
         .color = ParticleColor::OneOf({Reward.face, Pink.face, Mint.face, Special.face, Paper.face}),
         .velocity = {0, 700, 0},
         .gravity = {0, -1300, 0},
         .drag = 2.6f,
         .spin = {-200, 200},
         .tumble = {200, 600},
         .colorOverLife = OverLife::FadeOut()});
    // Scales the burst counts by device tier: at 0.5, the 60 and 50 come to 30 and 25.
    confetti->Owner().Add<UIParticleAdapterView>(
        UIParticleTiers{.Mid = {.BurstCountScale = 0.75f}, .Low = {.BurstCountScale = 0.5f}});
    return confetti;
}

void Celebration::Play(ParticleImage& confetti, std::string_view sound) {
    confetti.Play();
    ServiceController::Get<AudioManager>()->Play(sound);
    ServiceController::Get<AbstractHapticController>()->Play(HapticGroups::Confetti);
}

void Celebration::PopIn(Node& node, float delay) {
    node.SetActive(true);
    // Ends tweens still running on the node, so that a repeated pop does not compete with an
    // earlier one over the scale.
    Tween::KillAll(node);
    // Unscaled time keeps the pop running while game time is slowed or paused. With a delay of
    // 0.24 it ends 0.59 seconds after the call.
    Tween::Scale(node, 1.f, PopSeconds).From(Vector3(0.f)).Delay(delay).Ease(Ease::OutBack).Unscaled();
}

} // namespace Corvel
