/*
 * Sets up a confetti cannon at the bottom of an overlay layer and fires it on demand. Views need
 * no reference to it: the static call looks the running view up among the services each time.
 */
#include "ui/widgets/PersistentConfettiView.h"

#include "core/services/ServiceController.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "ui/components/UIFeedback.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"

namespace Corvel {

namespace {

using namespace Kit;

// Three bursts of 50 make 150 pieces, just under the cap of 160, so a second play while the first
// is in the air has little room left. Unscaled time keeps the pieces moving while the game's clock
// is stopped.
ParticleEffect Confetti() {
    return {.sprite = "particles/confetti",
            .playOnEnable = false,
            .unscaledTime = true,
            .maxParticles = 160,
            .bursts = {{.count = 50.f, .cycles = 3}},
            .shape = ParticleShape::Cone(28.f, 300.f, Axis::Up),
            .lifetime = {2.2f, 3.f},
            .speed = {2800.f, 6400.f},
            .size = {30.f, 50.f},
            .rotation = {0.f, 360.f},
            .color = ParticleColor::OneOf({Tones::Go.face, Tones::Reward.face, Tones::Danger.face, Tones::Special.face,
                                           Tones::Mint.face, Tones::Pink.face, Colors::White}),
            .gravity = {0.f, -1300.f, 0.f},
            .drag = 2.2f,
            .spin = {-240.f, 240.f},
            .tumble = {240.f, 720.f},
            .colorOverLife = OverLife::FadeOut()};
}

} // namespace

Ref<PersistentConfettiView> PersistentConfettiView::Build(Node& parent) {
    Draft root(parent, "Confetti");
    auto& view = Place(root).Fill().Lift(UISortingOrder::Overlay).Add<PersistentConfettiView>();
    // A group of no size, so the whole cone starts from one point on the bottom edge.
    view._uiParticle = ParticleImage::Build(Group(root, "Cannon").Size(0.f).On(Anchor::Bottom), "Pieces", Confetti());
    return root.Wake(view);
}

void PersistentConfettiView::Play() const {
    _uiParticle->Play();
    UIFeedback::Play(HapticGroups::Confetti, "ConfettiBig");
}

void PersistentConfettiView::TryPlay() {
    if (const auto confetti = ServiceController::TryGet<PersistentConfettiView>()) {
        confetti->Play();
    }
}

void PersistentConfettiView::Stop() const {
    // Takes away pieces already in the air as well.
    _uiParticle->StopAndClear();
}

} // namespace Corvel
