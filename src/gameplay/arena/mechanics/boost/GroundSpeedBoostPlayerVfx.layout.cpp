/*
 * Builds the aura that follows a boosted player and the burst that flies up from a pad, both from
 * one table of looks. All tiers of the aura are created at once under a single root, and SetTier
 * later picks among them, so moving up a tier builds nothing. Each streak is a child of its tier's
 * spark node, so switching that node on or off takes the streak along.
 */
#include "gameplay/arena/mechanics/boost/GroundSpeedBoostPlayerVfx.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/TrailRenderer.h"
#include "engine/scene/Template.h"
#include "gameplay/arena/mechanics/pads/MechanicEffects.h"

namespace Corvel {

namespace {

// Width sets the radius of the sparks' circle and the width of the streak, and feeds the size of
// the shockwave. Sparks is a base amount that the aura and the burst each scale in their own way.
struct TierLook {
    Color Flame;
    float Width;
    float Seconds;
    float Sparks;
};

// The array is sized by TierCount, so a further row does not compile until that constant is
// raised.
constexpr std::array<TierLook, GroundSpeedBoostPlayerVfx::TierCount> Looks{{{Color::Hex(0xFFC233), 1.3f, 0.2f, 10.f},
                                                                            {Color::Hex(0xFF7A29), 1.7f, 0.24f, 16.f},
                                                                            {Color::Hex(0xB05CFF), 2.1f, 0.28f, 24.f}}};
/// At the heels, so that it never covers the face.
constexpr Vector3 AuraPosition{0.f, -0.6f, -0.15f};

ParticleEffect Sparks(const TierLook& look) {
    // Emission follows the distance covered: 10 / 10 = 1 for the first tier and 2.4 for the third.
    // In world space the sparks stay where they were shed and do not move along with the player.
    return {.sprite = "particles/spark",
            .loop = true,
            .space = ParticleSpace::World,
            .maxParticles = 48,
            .rateOverDistance = look.Sparks / 10.f,
            .shape = ParticleShape::Circle(look.Width),
            .lifetime = {0.25f, 0.45f},
            .speed = {0.5f, 2.5f},
            .size = {0.7f, 1.3f},
            .color = look.Flame,
            .sizeOverLife = OverLife::Shrink()};
}

TrailRenderer& AddStreak(Node& node, const TierLook& look) {
    auto& streak = node.CreateChild("Streak").Add<TrailRenderer>();
    streak.SetMaterial(Material::Shared("sprite"));
    streak.SetWidths(look.Width, 0.f);
    streak.SetColors(look.Flame, look.Flame.WithAlpha(0.5f));
    streak.SetMinVertexDistance(0.4f);
    return streak;
}

} // namespace

Ref<GroundSpeedBoostPlayerVfx> GroundSpeedBoostPlayerVfx::Build(Node& parent) {
    Draft root(parent, "SpeedBoostAura");
    auto& aura = root->Add<GroundSpeedBoostPlayerVfx>();
    for (int tier = 0; tier < TierCount; ++tier) {
        const auto sparks = ParticleSystem::Build(root, "Tier" + std::to_string(tier + 1), Sparks(Looks[tier]));
        // The streak is attached to this node, so it takes on the same offset.
        sparks->Owner().SetLocalPosition(AuraPosition);
        aura._tiers[tier] = {sparks, AddStreak(sparks->Owner(), Looks[tier]), Looks[tier].Seconds};
    }
    return root.Wake(aura);
}

Ref<ParticleSystem> GroundSpeedBoostPlayerVfx::BuildBurst(Node& parent, int tier) {
    // A tier outside the table throws std::out_of_range here instead of reading past its end.
    const TierLook& look = Looks.at(tier);
    const auto burst = ParticleSystem::Build(parent, "SpeedBoostBurst",
                                             {.sprite = "particles/star",
                                              .duration = 0.1f,
                                              .playOnEnable = false,
                                              .bursts = {{look.Sparks / 2.f}},
                                              .shape = ParticleShape::Ring(1.f),
                                              .lifetime = {0.4f, 0.6f},
                                              .speed = {16.f, 20.f},
                                              .size = {0.8f, 1.3f},
                                              .color = look.Flame,
                                              .drag = 4.f,
                                              .spin = {-200.f, 200.f},
                                              .sizeOverLife = OverLife::Shrink()});
    // The ring grows with the tier: 2 + 1.3 * 1.5 = 3.95 for the first and 2 + 2.1 * 1.5 = 5.15
    // for the third.
    MechanicEffects::AddShockwave(burst->Owner(), look.Flame, 2.f + look.Width * 1.5f);
    return burst;
}

} // namespace Corvel
