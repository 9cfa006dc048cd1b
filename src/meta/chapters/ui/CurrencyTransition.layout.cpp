/*
 * Builds the transition's node tree and returns the component with its handles filled in.
 * `PlayTween` later scales the amount row made here, while the count's text and the particles are
 * left for callers to drive through the public handles. The amount and the particle source share
 * one position, 120 above the centre.
 */
#include "meta/chapters/ui/CurrencyTransition.h"

#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

/// Paint drops that burst from the middle of the screen and are drawn into the level panel's icon.
ParticleEffect Drops() {
    // Unscaled like the amount's tween, so both keep moving while the game's time scale is zero.
    ParticleEffect effect{.duration = 0.8f,
                          .playOnEnable = false,
                          .unscaledTime = true,
                          .space = ParticleSpace::World,
                          .shape = ParticleShape::Circle(60.f),
                          .lifetime = {0.9f, 1.2f},
                          .speed = {500.f, 1100.f},
                          .size = {70.f, 90.f},
                          .rotation = {-25.f, 25.f},
                          .drag = 3.f,
                          .sizeOverLife = {{0.f, 0.3f}, {0.15f, 1.f}, {1.f, 0.7f}}};
    effect.sprite = "paint";
    return effect;
}

} // namespace

Ref<CurrencyTransition> CurrencyTransition::Build(Node& parent) {
    Draft root(parent, "CurrencyTransition");
    auto& transition = Place(root).Fill().Add<CurrencyTransition>();
    // Starts hidden, and `PlayTween` only scales the amount, so a caller has to show the
    // container.
    const auto container = Group(root, "Container").Fill().Hidden();
    transition.TransitionContainer = container;
    const auto amount = Row(container, 16.f).Align(Anchor::Center).On(Anchor::Center, 0.f, 120.f).Named("Amount");
    transition._countBody = amount;
    Title(amount, Literal("+"), 120.f);
    transition.Count = Title(amount, {}, 140.f).Named("Count");
    Icon(amount, "paint", 150.f);
    // Hangs under the root, not the container, so hiding the container does not take the particles
    // with it.
    transition.Particles =
        ParticleImage::Build(Group(root, "Source").Size(0.f).On(Anchor::Center, 0.f, 120.f), "Drops", Drops());
    return root.Wake(transition);
}

} // namespace Corvel
