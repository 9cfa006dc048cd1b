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

struct Shared {
    Ref<Texture> Pattern = MakePattern();
};

} // namespace

Node& BuildMagnetRing(Node& parent, float radius) {
    Node& ring = parent.CreateChild("MagnetRadius");
    ring.SetLayer(GameLayers::IngameOnly);
    TowerModel::AddDisc(ring.CreateChild("Fill"), radius, MagnetBlue.WithAlpha(0.16f));
    // The edge: a slightly larger disc showing only as a rim around the fill.
    Node& rim = ring.CreateChild("Rim");
    rim.SetLocalPosition({0.f, 0.f, 0.01f});
    TowerModel::AddDisc(rim, radius * (1.f + RingThickness), MagnetBlue.WithAlpha(0.35f));
    return ring;
}

Node& BuildAura(Node& parent) {
    Node& aura = parent.CreateChild("PowerupAura");
    aura.SetLayer(GameLayers::IngameOnly);
    TowerModel::AddDisc(aura.CreateChild("Glow"), AuraRadius, RewardGold.WithAlpha(0.45f));
    Node& core = aura.CreateChild("Core");
    core.SetLocalPosition({0.f, 0.f, -0.01f});
    TowerModel::AddDisc(core, AuraRadius * 0.6f, Color::Hex(0xFFFFFF).WithAlpha(0.35f));
    return aura;
}

Node& BuildTierUpgrade(Node& parent) {
    Node& sparkle = parent.CreateChild("TierUpgrade");
    sparkle.SetLayer(GameLayers::IngameOnly);
    Node& glow = sparkle.CreateChild("Glow");
    glow.SetLocalPosition({0.f, 0.f, -0.02f});
    TowerModel::AddDisc(glow, SparkleRadius, RewardGold.WithAlpha(0.55f));
    Tween::Scale(glow, SparklePulse, SparklePulseSeconds)
        .Ease(Ease::InOutQuad)
        .Loops(Tween::Forever, LoopMode::Yoyo)
        .Link(glow);
    return sparkle;
}

Node& BuildClockGlow(Node& parent) {
    Node& glow = parent.CreateChild("ClockGlow");
    glow.SetLayer(GameLayers::IngameOnly);
    TowerModel::AddDisc(glow.CreateChild("Glow"), ClockGlowRadius, ClockTeal.WithAlpha(0.4f));
    Node& shadow = glow.CreateChild("Shadow");
    shadow.SetLocalPosition({0.f, 0.f, -0.01f});
    TowerModel::AddDisc(shadow, ClockGlowRadius * 0.6f, Color::Hex(0x232A4D).WithAlpha(0.22f));
    return glow;
}

const Ref<Texture>& MultiplierTexture() {
    return Engine::UntilShutdown<Shared>().Pattern;
}

} // namespace Corvel::BonusGamePowerupVfx
