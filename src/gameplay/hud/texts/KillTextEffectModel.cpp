/*
 * Turns a kill count into the text, colour, strength and effects of its announcement. The count
 * must match a row of `Tiers` exactly; the position of that row, not the count, gives the
 * strength, and the strength gives the colour.
 */
#include "gameplay/hud/texts/KillTextEffectModel.h"

#include "engine/animation/Gradient.h"
#include "engine/math/Color.h"
#include "engine/math/Scalar.h"
#include "engine/particles/ParticleImage.h"
#include "engine/text/Localization.h"
#include "gameplay/hud/HudEffects.h"
#include "ui/kit/Kit.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float LeastStrength = 0.1f;

Handle<ParticleImage> Splash(Node& parent) {
    return HudEffects::Drops(parent, 400.f, 22);
}

Handle<ParticleImage> Sunburst(Node& parent) {
    return HudEffects::Rays(parent, Colors::White, 380.f, 1.5f);
}

Handle<ParticleImage> Stars(Node& parent) {
    return HudEffects::Sparks(parent, Colors::White, 460.f, 18);
}

// Keep the rows in rising order of kills. A new row changes the strength and colour of the others,
// because both come from position and table size. A row without a front effect leaves it null.
constexpr TextPerKillModel Tiers[] = {
    {2, "Hud/Kills/2", "Double splat!", Splash},
    {3, "Hud/Kills/3", "Triple splat!", Splash},
    {4, "Hud/Kills/4", "Paint storm!", Splash, Stars},
    {5, "Hud/Kills/5", "On a roll!", Sunburst, Stars},
    {7, "Hud/Kills/7", "Tidal wave!", Sunburst, Stars},
    {10, "Hud/Kills/10", "Unstoppable!", Sunburst, Stars},
    {15, "Hud/Kills/15", "Living legend!", Sunburst, Stars},
};

Color HeatOf(float strength) {
    using namespace Kit::Tones;
    return Gradient{{0.1f, Reward.face}, {0.45f, Danger.face}, {0.7f, Pink.face}, {0.9f, Special.face}}.Evaluate(
        strength);
}

} // namespace

std::span<const TextPerKillModel> KillTextEffectModel::KillToastTexts() {
    return Tiers;
}

std::optional<GamePlayTextEffectModel> KillTextEffectModel::GetKillToastTextEffect(int killCount) {
    // Counts between the rows, such as 6 or 8, find nothing.
    const auto tier = std::ranges::find(Tiers, killCount, &TextPerKillModel::KillCount);
    if (tier == std::end(Tiers)) {
        return std::nullopt;
    }
    // Divides by the number of rows, so the last one stays below 1: with 7 rows the strengths run
    // from 0.1 to 0.1 + 0.9 * 6 / 7, about 0.87.
    const float strength = Math::Lerp(LeastStrength, 1.f, static_cast<float>(tier - Tiers) / std::size(Tiers));
    return GamePlayTextEffectModel{.Text = Localization::TranslateOr(tier->LocalizationKey, tier->DefaultText),
                                   .Color = HeatOf(strength),
                                   .Strength = strength,
                                   .BackVfxTemplate = tier->BackVfxTemplate,
                                   .FrontVfxTemplate = tier->FrontVfxTemplate};
}

} // namespace Corvel
