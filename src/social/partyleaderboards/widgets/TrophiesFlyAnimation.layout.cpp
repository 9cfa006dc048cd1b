/*
 * Builds the trophy flight and describes its particles: one effect for the flying trophies and one
 * for the sparkle on the counter's icon. Neither plays by itself; the animation starts them and
 * sets the flight's number of particles.
 */
#include "social/partyleaderboards/widgets/TrophiesFlyAnimation.h"

#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

/// They burst out, hang for a moment and rush to the counter, one after another.
ParticleEffect Flight() {
    // No rate is given here, because PlayAsync sets it for each flight from the trophies won. The
    // size curve starts at 0.3, is full at 15% of the life and ends at 0.8.
    ParticleEffect effect{.duration = 0.6f,
                          .playOnEnable = false,
                          .unscaledTime = true,
                          .space = ParticleSpace::World,
                          .shape = ParticleShape::Circle(40.f),
                          .lifetime = {0.8f, 1.f},
                          .speed = {300.f, 900.f},
                          .size = {70.f, 90.f},
                          .rotation = {-20.f, 20.f},
                          .drag = 4.f,
                          .sizeOverLife = {{0.f, 0.3f}, {0.15f, 1.f}, {1.f, 0.8f}}};
    effect.sprite = "trophy";
    return effect;
}

ParticleEffect Sparkle() {
    // Loops until the last flight has landed. At 20 a second, living 0.3 to 0.5 seconds, about 6
    // to 10 stars show at once.
    ParticleEffect effect{.duration = 0.4f,
                          .loop = true,
                          .playOnEnable = false,
                          .shape = ParticleShape::Circle(30.f),
                          .lifetime = {0.3f, 0.5f},
                          .speed = {150.f, 300.f},
                          .size = {24.f, 40.f}};
    effect.sprite = "star";
    effect.rateOverTime = {20.f, 20.f};
    return effect;
}

} // namespace

Ref<TrophiesFlyAnimation> TrophiesFlyAnimation::Build(Node& parent, Node& trophyIcon) {
    Draft root(parent, "TrophiesFly");
    auto& fly = Place(*root).Fill().Add<TrophiesFlyAnimation>();
    for (int i = 0; i < EmitterCount; ++i) {
        fly._trophyParticles.push_back(ParticleImage::Build(*root, "Flight" + std::to_string(i), Flight()));
    }
    fly._trophyIcon = &trophyIcon;
    // Hangs on the counter's icon rather than on the flight's root, so it stays with the icon
    // wherever that stands.
    fly._trophyIconParticle = ParticleImage::Build(trophyIcon, "Sparkle", Sparkle());
    fly._bonusTrophies = Tag(*root, "Multiplayer/pa_bonus_trophies", Tones::Reward).On(Anchor::Center).Hidden();
    return root.Wake(fly);
}

} // namespace Corvel
