/*
 * Sends a burst of drops from this component's node towards a target. Build prepares a single
 * particle image and leaves it inactive; Play wakes it, writes the caller's options into its
 * effect and starts it.
 */
#include "meta/chapters/season/ChaptersCurrencyParticles.h"

#include "economy/CurrencyHudOptions.h"
#include "engine/canvas/RectTransform.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

#include <algorithm>

namespace Corvel {

using namespace Kit;

namespace {

ParticleEffect Drops() {
    return {.sprite = "paint",
            .duration = 1.f,
            .space = ParticleSpace::World,
            .shape = ParticleShape::Circle(40.f),
            .lifetime = {0.7f, 1.f},
            .speed = {200.f, 500.f},
            .size = {56.f, 76.f},
            .drag = 2.f};
}

} // namespace

Ref<ChaptersCurrencyParticles> ChaptersCurrencyParticles::Build(Node& parent) {
    Draft root(parent, "CurrencyParticles");
    auto& particles = root->Add<ChaptersCurrencyParticles>();
    particles._transform = RectTransform::Of(*root);
    particles._particles = ParticleImage::Build(*root, "Drops", Drops());
    // Nothing shows until the first Play, which makes the node active again.
    particles._particles->Owner().SetActive(false);
    return root.Wake(particles);
}

void ChaptersCurrencyParticles::Play(const CurrencyHudOptions& options, const Handle<RectTransform>& target,
                                     int count) {
    _particles->Owner().SetActive(true);
    _particles->SetOrigin(_transform->Owner());
    ParticleEffect& effect = _particles->Effect();
    if (options.particleColor) {
        effect.color = ParticleColor(*options.particleColor);
    }
    // A zero velocity counts as not given and leaves the effect's own in place.
    if (options.initialVelocity != Vector3(0.f)) {
        effect.velocity = options.initialVelocity;
    }
    // The count is capped at MaxParticleCount: 12 stays 12, while 80 becomes 50.
    effect.rateOverLifetime = static_cast<float>(std::min(count, MaxParticleCount));
    effect.duration = options.duration;
    // Without a living target the attractor is cleared, so that one from an earlier burst does not
    // linger.
    _particles->SetAttractor(target ? Handle<Node>(target->Owner()) : Handle<Node>());
    _particles->Play();
}

} // namespace Corvel
