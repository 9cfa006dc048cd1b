/*
 * Builds the flat world effects of the power-ups out of tinted discs, and paints one striped
 * texture for the multiplier. The ring, the aura and the clock glow share a two-disc helper and
 * differ in radii and colours, while the upgrade sparkle is a single disc with an endless pulse.
 * Each builder attaches its node to the given parent and returns a reference to it, so the caller
 * places it but does not own it.
 */
#include "meta/bonus/powerups/BonusGamePowerupVfx.h"

#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "gameplay/GameLayers.h"
#include "gameplay/arena/towers/TowerModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvel::BonusGamePowerupVfx {

namespace {

constexpr Color MagnetBlue = Color::Hex(0x3E9BFF);
constexpr Color RewardGold = Color::Hex(0xFFC233);
constexpr Color ClockTeal = Color::Hex(0x2FD6B8);
constexpr float ClockGlowRadius = 1.6f;
constexpr float RingThickness = 0.12f;
constexpr float AuraRadius = 1.9f;
constexpr float SparkleRadius = 1.05f;
constexpr float SparklePulse = 1.25f;
constexpr float SparklePulseSeconds = 0.45f;
constexpr int PatternSide = 64;
constexpr int PatternStripes = 8;

Ref<Texture> MakePattern() {
    // Gold diagonal stripes: they read as "more" on any zone colour.
    std::vector<std::uint8_t> pixels(PatternSide * PatternSide * 4);
    for (int y = 0; y < PatternSide; ++y) {
        for (int x = 0; x < PatternSide; ++x) {
            // The period is 64 / 8 = 8 pixels, and 8 / 3 rounds down to 2, so two pixels in eight
            // are light. In row 0 those are x = 0 and 1, in row 1 x = 7 and 0, and this shift
            // makes the diagonal. The side must stay a multiple of the period, or the stripes
            // would break where the texture repeats.
            constexpr int Period = PatternSide / PatternStripes;
            const bool stripe = ((x + y) % Period) < Period / 3;
            std::uint8_t* pixel = &pixels[(y * PatternSide + x) * 4];
            pixel[0] = 0xFF;
            pixel[1] = stripe ? 0xE4 : 0xC2;
            pixel[2] = stripe ? 0x8A : 0x33;
            pixel[3] = 0xFF;
        }
    }
    auto texture = MakeRef<Texture>(PatternSide, PatternSide);
    texture->SetWrap(TextureWrap::Repeat);
    texture->SetPixels(0, 0, PatternSide, PatternSide, pixels);
    return texture;
}

// Holds the one copy of the pattern, so that asking for it again does not paint it again.
struct Shared {
    Ref<Texture> Pattern = MakePattern();
};

} // namespace

namespace {

struct Disc {
    float Radius;
    Color Tint;
};

/// Two discs on the ground, the second drawn over the first (`lift` is its height above it).
Node& BuildTwoDiscs(Node& parent, std::string name, Disc under, Disc over, float lift) {
    Node& root = parent.CreateChild(std::move(name));
    root.SetLayer(GameLayers::IngameOnly);
    TowerModel::AddDisc(root.CreateChild("Under"), under.Radius, under.Tint);
    Node& top = root.CreateChild("Over");
    // The small lift keeps the two discs from lying in the same plane.
    top.SetLocalPosition(Axis::Back * lift);
    TowerModel::AddDisc(top, over.Radius, over.Tint);
    return root;
}

} // namespace

// The under disc takes the 12% margin: a radius of 10 gives a fill of 10 and a rim disc of 11.2.
Node& BuildMagnetRing(Node& parent, float radius) {
    // The rim is a slightly larger disc that shows only around the fill.
    return BuildTwoDiscs(parent, "MagnetRadius", {radius * (1.f + RingThickness), MagnetBlue.WithAlpha(0.35f)},
                         {radius, MagnetBlue.WithAlpha(0.16f)}, 0.01f);
}

Node& BuildAura(Node& parent) {
    return BuildTwoDiscs(parent, "PowerupAura", {AuraRadius, RewardGold.WithAlpha(0.45f)},
                         {AuraRadius * 0.6f, Color::Hex(0xFFFFFF).WithAlpha(0.35f)}, 0.01f);
}

Node& BuildTierUpgrade(Node& parent) {
    Node& sparkle = parent.CreateChild("TierUpgrade");
    sparkle.SetLayer(GameLayers::IngameOnly);
    Node& glow = sparkle.CreateChild("Glow");
    glow.SetLocalPosition(Axis::Back * 0.02f);
    TowerModel::AddDisc(glow, SparkleRadius, RewardGold.WithAlpha(0.55f));
    // Only the glow child is scaled, so the returned node's own scale stays free for the caller.
    // The pulse takes 0.45 s each way and has no end of its own, hence the link to the node.
    Tween::Scale(glow, SparklePulse, SparklePulseSeconds)
        .Ease(Ease::InOutQuad)
        .Loops(Tween::Forever, LoopMode::Yoyo)
        .Link(glow);
    return sparkle;
}

Node& BuildClockGlow(Node& parent) {
    return BuildTwoDiscs(parent, "ClockGlow", {ClockGlowRadius, ClockTeal.WithAlpha(0.4f)},
                         {ClockGlowRadius * 0.6f, Color::Hex(0x232A4D).WithAlpha(0.22f)}, 0.01f);
}

// The reference points into the shared holder, so a change to this texture shows wherever it is
// used.
const Ref<Texture>& MultiplierTexture() {
    return Engine::UntilShutdown<Shared>().Pattern;
}

} // namespace Corvel::BonusGamePowerupVfx
