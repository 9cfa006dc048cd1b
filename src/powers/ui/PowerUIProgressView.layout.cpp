/*
 * Builds the classic gauge's node tree in code and hands its parts to the view. Everything that
 * shows sits under one fade group, whose node is also the one the view scales and switches on and
 * off, so disc, ring, icon, particles and label move as one. The particle effects share one recipe
 * and differ in radius, rate and sprite.
 */
#include "powers/ui/PowerUIProgressView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/particles/ParticleImage.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

/// Whether the hint was shown enough in this run, for this kind of gauge.
struct ClassicHintSession {
    // The struct is this gauge's own type, and UntilShutdown is asked for it by type, so the flag
    // isn't shared with the other kind of gauge. It belongs to the run and not to a view, so a
    // newly built gauge finds it as the last one left it.
    bool isShownThisSession = false;
};

constexpr float GaugeDiameter = 96.f;

// The effect waits for an explicit Play. At 20 sparks a second that live 0.6 seconds at most,
// about 12 are alive together, well below the cap of 24.
ParticleEffect Sparks(float radius, float rate) {
    return {.sprite = "particles/spark",
            .duration = 0.6f,
            .loop = true,
            .playOnEnable = false,
            .maxParticles = 24,
            .rateOverTime = rate,
            .shape = ParticleShape::Ring(radius),
            .lifetime = {0.35f, 0.6f},
            .speed = {30.f, 70.f},
            .size = {12.f, 20.f},
            .rotation = {0.f, 360.f},
            .sizeOverLife = {{0.f, 0.4f}, {0.3f, 1.f}, {1.f, 0.f}}};
}

} // namespace

Ref<PowerUIProgressView> PowerUIProgressView::Build(Node& parent) {
    Draft root(parent, "PowersUI");
    auto& view = root->Add<PowerUIProgressView>();
    view._defaultIcon = "bolt";
    view._iconDisabledColor = Color(1.f, 1.f, 1.f, 0.55f);
    const auto group = FadeGroup(root, "Visual").Size(GaugeDiameter).On(Anchor::Bottom, 0.f, GaugeDiameter);
    view._visualCanvasGroup = group;
    view._visual = group.GetNode();
    Disc(group, Theme::Ink.WithAlpha(0.6f), GaugeDiameter).On(Anchor::Center);
    // Six units smaller than the disc, which leaves a dark rim of 3 units around the ring.
    const auto ring = Ring(group, GaugeDiameter - 6.f, Tones::Reward, Ground::Color).On(Anchor::Center);
    view._fill = ring.fill;
    view._icon = Icon(group, "bolt", GaugeDiameter * 0.55f).On(Anchor::Center);
    view._particles.push_back(ParticleImage::Build(group, "Sparks", Sparks(GaugeDiameter * 0.5f, 6.f)));
    view._particleImage = ParticleImage::Build(group, "Charged", Sparks(GaugeDiameter * 0.5f, 20.f));
    // Added to the list as well, so that SetupColor tints it with the class colour.
    view._particles.push_back(view._particleImage);
    ParticleEffect boost = Sparks(GaugeDiameter * 0.3f, 8.f);
    boost.sprite = "particles/star";
    view._multiplierFx = ParticleImage::Build(group, "Boost", boost);
    view._text = Title(group, {}, 40.f).Size(320.f, 56.f).On(Anchor::Top, 0.f, 36.f);
    view._text->Owner().SetActive(false);
    // Must be done before the view is used: its methods, Initialize and OnDestroy among them,
    // dereference `_cta` without a check. The label is drawn at its real size here, hence the
    // scale of 1.
    view._cta.emplace(view._text, HintDelaySeconds, 1.f,
                      Engine::UntilShutdown<ClassicHintSession>().isShownThisSession);
    return root.Wake(view);
}

} // namespace Corvel
