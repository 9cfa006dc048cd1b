/*
 * Builds particle effects whose colour and strength follow a tier, which must be from 0 to 3
 * because it indexes the colour table directly. Each effect is set not to play by itself and is
 * started through what its builder returns. Two of them pair a particle system with a ribbon, and
 * the pair is started and stopped as one. The other two return their main system, with a ring
 * effect on a child node below it.
 */
#include "gameplay/arena/edge/EdgeEffects.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/renderers/TrailRenderer.h"
#include "engine/scene/Node.h"
#include "features/devicetier/adapters/TrailRendererAdapterView.h"

namespace Corvel {

namespace {

constexpr Color TierColors[] = {Color::Hex(0xFFB01F), Color::Hex(0xFFB01F), Color::Hex(0xFF4F7B), Color::Hex(0x8A55FF)};

Color Pale(Color color) {
    return Lerp(color, Colors::White, 0.55f);
}

/// 1 at the first tier, and more for each one above.
float Vigour(int tier) {
    // Tiers 0 and 1 both give 1, tier 2 gives 1.3 and tier 3 gives 1.6.
    return 1.f + 0.3f * static_cast<float>(std::max(tier - 1, 0));
}

// Hangs a ribbon on a child of the system's node, so that both follow the same motion, and returns
// the two as a pair. The ribbon narrows to nothing and fades out towards its tail, so its end does
// not show as a hard edge.
EdgeStreamer WithRibbon(const Handle<ParticleSystem>& system, Color color, float width, float seconds) {
    auto& trail = system->Owner().CreateChild("Ribbon").Add<TrailRenderer>();
    trail.SetEmitting(false);
    // This sets the ribbon's length too: 0.25 seconds at 10 units a second leaves 2.5 units.
    trail.SetLifetime(seconds);
    trail.SetMinVertexDistance(0.25f);
    trail.SetCapVertices(4);
    trail.SetWidths(width, 0.f);
    trail.SetColors(color, color.WithAlpha(0.f));
    trail.SetAlignment(StripAlignment::Flat);
    // The low tier's scales turn the spacing of 0.25 into 0.5 and the 4 cap vertices into 2.
    trail.Owner().Add<TrailRendererAdapterView>(
        TrailRendererTiers{.Low = {.MinVertexDistanceScale = 2.f, .CapVerticesScale = 0.5f}});
    return {system, trail};
}

} // namespace

void EdgeStreamer::Play() const {
    System->Restart();
    // The last ribbon's remains go before emission starts, or a strip could join them to the new
    // position.
    Trail->Clear();
    Trail->SetEmitting(true);
}

// Ends only the emission; what is already out is left to live out its time.
void EdgeStreamer::Stop() const {
    System->Stop();
    Trail->SetEmitting(false);
}

void EdgeStreamer::StopAndClear() const {
    // Emission ends first, so that nothing new comes out after the clearing.
    Stop();
    System->Clear();
    Trail->Clear();
}

EdgeStreamer EdgeEffects::BuildSparks(Node& parent, int tier) {
    const Color color = TierColors[tier];
    const float vigour = Vigour(tier);
    // In world space, sparks already thrown stay behind as the parent moves on. At tier 3 the rate
    // is 96 a second and the longest life 0.5 seconds, so about 48 are alive at once, within the
    // cap of 64. A higher rate or longer life may need a higher cap.
    const auto sparks = ParticleSystem::Build(parent, "Sparks",
                                              {.sprite = "particles/spark",
                                               .loop = true,
                                               .playOnEnable = false,
                                               .space = ParticleSpace::World,
                                               .maxParticles = 64,
                                               .rateOverTime = 60.f * vigour,
                                               .shape = ParticleShape::Cone(55.f, 0.15f, {0.f, -0.5f, -0.85f}),
                                               .lifetime = {0.25f, 0.5f},
                                               .speed = {5.f * vigour, 10.f * vigour},
                                               .size = {0.6f * vigour, 1.1f * vigour},
                                               .rotation = {0.f, 90.f},
                                               .color = {color, Pale(color)},
                                               .gravity = {0.f, 0.f, 22.f},
                                               .drag = 2.f,
                                               .sizeOverLife = OverLife::Shrink()});
    return WithRibbon(sparks, color, 0.4f * vigour, 0.25f);
}

EdgeStreamer EdgeEffects::BuildCharacterTrail(Node& parent, int tier) {
    const Color color = TierColors[tier];
    // Only the rate and the ribbon's width grow with the tier, not the streaks' own size or speed.
    // At tier 3, 25.6 a second for at most 0.3 seconds keeps about 8 alive.
    const auto streaks = ParticleSystem::Build(parent, "CharacterTrail",
                                               {.sprite = "particles/streak",
                                                .facing = ParticleFacing::Velocity,
                                                .stretch = 0.35f,
                                                .loop = true,
                                                .playOnEnable = false,
                                                .space = ParticleSpace::World,
                                                .maxParticles = 24,
                                                .rateOverTime = 16.f * Vigour(tier),
                                                .shape = ParticleShape::Box({1.8f, 0.2f, 0.8f}),
                                                .lifetime = {0.2f, 0.3f},
                                                .speed = {3.f, 5.f},
                                                .size = {0.3f, 0.45f},
                                                .color = {Pale(color), Colors::White},
                                                .colorOverLife = OverLife::FadeOut()});
    return WithRibbon(streaks, Pale(color).WithAlpha(0.75f), 0.9f * Vigour(tier), 0.22f);
}

Handle<ParticleSystem> EdgeEffects::BuildCharge(Node& parent, int tier) {
    const Color color = TierColors[tier];
    // Zero thickness puts the stars on the edge of the circle, 1.45 from its centre, rather than
    // across it. At tier 3, 22.4 a second for 0.5 seconds keeps about 11 alive, within the cap of
    // 16.
    const auto stars = ParticleSystem::Build(parent, "Charge",
                                             {.sprite = "particles/star",
                                              .loop = true,
                                              .playOnEnable = false,
                                              .maxParticles = 16,
                                              .rateOverTime = 14.f * Vigour(tier),
                                              .shape = {.radius = 1.45f, .thickness = 0.f},
                                              .lifetime = 0.5f,
                                              .size = {0.55f, 0.8f},
                                              .color = {color, Pale(color)},
                                              .velocity = {0.f, 0.f, -1.5f},
                                              .spin = {-240.f, 240.f},
                                              .orbit = 420.f,
                                              .sizeOverLife = OverLife::Pop()});
    // The ring's handle is not kept, so callers reach it only through the stars' node. Its size is
    // the same at each tier, and only its colour changes.
    ParticleSystem::Build(stars->Owner(), "Ring",
                          {.sprite = "particles/ring",
                           .facing = ParticleFacing::Flat,
                           .playOnEnable = false,
                           .bursts = {{1.f}},
                           .lifetime = 0.35f,
                           .size = 5.5f,
                           .color = color,
                           .sizeOverLife = OverLife::Grow(),
                           .colorOverLife = OverLife::FadeOut()});
    return stars;
}

Handle<ParticleSystem> EdgeEffects::BuildLaunch(Node& parent, int tier) {
    const Color color = TierColors[tier];
    const float vigour = Vigour(tier);
    // An opening burst of 10 is followed by 2 puffs for each unit travelled, so a fast launch
    // leaves them as closely spaced as a slow one. Moving 10 units within the 0.4 seconds gives
    // about 30 in all, and the cap of 48 leaves room for 19 units even if none has expired.
    const auto exhaust = ParticleSystem::Build(parent, "Launch",
                                               {.sprite = "particles/puff",
                                                .duration = 0.4f,
                                                .playOnEnable = false,
                                                .space = ParticleSpace::World,
                                                .maxParticles = 48,
                                                .rateOverDistance = 2.f,
                                                .bursts = {{10.f}},
                                                .shape = ParticleShape::Cone(50.f, 0.3f, Axis::Down),
                                                .lifetime = {0.3f, 0.55f},
                                                .speed = {2.f, 7.f},
                                                .size = {0.8f * vigour, 1.3f * vigour},
                                                .rotation = {0.f, 360.f},
                                                .color = {color, Pale(color)},
                                                .drag = 4.f,
                                                .sizeOverLife = OverLife::Pop()});
    // In world space the ring stays where it was let off while the parent moves away. Unlike the
    // ring of the charge, it grows with the tier, from 6 to 9.6.
    ParticleSystem::Build(exhaust->Owner(), "Shock",
                          {.sprite = "particles/ring",
                           .facing = ParticleFacing::Flat,
                           .playOnEnable = false,
                           .space = ParticleSpace::World,
                           .bursts = {{1.f}},
                           .lifetime = 0.4f,
                           .size = 6.f * vigour,
                           .color = color,
                           .sizeOverLife = OverLife::Grow(),
                           .colorOverLife = OverLife::FadeOut()});
    return exhaust;
}

} // namespace Corvel
