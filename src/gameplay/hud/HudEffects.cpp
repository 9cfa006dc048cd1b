/*
 * Describes short particle bursts for the widgets and builds them as images under a given node,
 * along with two touches for graphics and glyphs. A common base sets a single burst that does not
 * start by itself; the scattering kinds add a ring, speeds and sizes scaled from the reach, and
 * each effect then changes only what sets it apart.
 */
#include "gameplay/hud/HudEffects.h"

#include "engine/canvas/effects/ShineEffect.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleShape.h"

namespace Corvel {

namespace {

constexpr float Drag = 5.f;

// The cap is twice the burst, so a replay has room while the last particles are still alive: a
// burst of 10 may have 20 in the air.
ParticleEffect Burst(std::string sprite, const Color& color, int count) {
    return {.sprite = std::move(sprite),
            .duration = 0.1f,
            .playOnEnable = false,
            .maxParticles = 2 * count,
            .bursts = {{static_cast<float>(count)}},
            .color = color};
}

// Everything scales with `reach`. For 100, particles start on a ring of 20, measure 22 to 40 and
// leave at 275 to 500. The size stops growing at a reach of 140, where 0.4 of it comes to 56.
ParticleEffect Scatter(std::string sprite, const Color& color, float reach, int count) {
    ParticleEffect effect = Burst(std::move(sprite), color, count);
    const float size = std::min(reach * 0.4f, 56.f);
    effect.shape = ParticleShape::Ring(reach * 0.2f);
    effect.lifetime = {0.45f, 0.75f};
    // Multiplied by `Drag` to make up for the braking: a speed that decays at rate 5 carries a
    // particle about speed / 5, which is `reach` for the fastest.
    effect.speed = {reach * Drag * 0.55f, reach * Drag};
    effect.size = {size * 0.55f, size};
    effect.drag = Drag;
    effect.sizeOverLife = OverLife::Pop();
    return effect;
}

} // namespace

Handle<ParticleImage> HudEffects::Sparks(Node& parent, const Color& color, float reach, int count) {
    ParticleEffect effect = Scatter("particles/star", color, reach, count);
    effect.rotation = {0.f, 360.f};
    effect.spin = {-200.f, 200.f};
    return ParticleImage::Build(parent, "Sparks", std::move(effect));
}

Handle<ParticleImage> HudEffects::Drops(Node& parent, float reach, int count) {
    ParticleEffect effect = Scatter("particles/dot", Colors::White, reach, count);
    // The pull grows with the reach, so that the arc keeps its shape at any scale.
    effect.gravity = {0.f, -2.f * reach, 0.f};
    return ParticleImage::Build(parent, "Drops", std::move(effect));
}

Handle<ParticleImage> HudEffects::Shockwave(Node& parent, const Color& color, float reach) {
    ParticleEffect effect = Burst("particles/ring", color, 1);
    effect.lifetime = 0.45f;
    // `reach` is a radius here and the size is a full width, hence the doubling.
    effect.size = 2.f * reach;
    effect.sizeOverLife = OverLife::Grow();
    effect.colorOverLife = OverLife::FadeOut();
    return ParticleImage::Build(parent, "Shockwave", std::move(effect));
}

Handle<ParticleImage> HudEffects::Rays(Node& parent, const Color& color, float reach, float seconds) {
    ParticleEffect effect = Burst("particles/rays", color, 1);
    effect.lifetime = seconds;
    effect.size = 2.f * reach;
    effect.spin = 40.f;
    effect.colorOverLife = OverLife::FadeInOut();
    return ParticleImage::Build(parent, "Rays", std::move(effect));
}

void HudEffects::PaintLetter(std::span<CanvasVertex> quad, const Color& color) {
    for (CanvasVertex& vertex : quad) {
        // The alpha is left out of the comparison and put back afterwards, so a half-faded white
        // face is still recoloured and stays half faded. The alpha of `color` itself is not used.
        if (const Color face = vertex.color.ToColor(); face.WithAlpha(1.f) == Colors::White) {
            vertex.color = color.WithAlpha(face.a);
        }
    }
}

void HudEffects::AddShine(Node& node) {
    node.Add<ShineEffect>(ShineSettings{.seconds = 0.5f, .interval = -1.f, .playsOnEnable = false});
}

} // namespace Corvel
