#include "app/catalogue/AssetCatalogue.h"
#include "engine/assets/Assets.h"
#include "powers/core/PowersConfiguration.h"
#include "skins/catalogue/SkinAssets.h"
#include "skins/catalogue/SkinCatalogue.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

/// A rank as the character screens see it: the value of the one number that grows with the rank.
struct ShippedRankSettings final : PowerSettingsBase {
    std::string UpgradableParameterValue() const override { return Value; }

    std::string Value;
};

/// How a configured power's upgradable number grows over its ranks.
struct ShippedPower {
    PowerType Type;
    PowerUpgradeUnits Unit;
    float First;
    float Step;
    int Decimals;
};

constexpr int ShippedRanksCount = 10;

// One rank per level step over the ten levels of every rarity.
constexpr ShippedPower ShippedPowers[] = {
    {PowerType::PaintMines, PowerUpgradeUnits::Range, 3.f, 0.25f, 1},
    {PowerType::PaintCircle, PowerUpgradeUnits::Range, 5.f, 0.5f, 1},
    {PowerType::PaintCone, PowerUpgradeUnits::Range, 6.f, 0.5f, 1},
    {PowerType::PaintBowling, PowerUpgradeUnits::Range, 2.5f, 0.25f, 1},
    {PowerType::TrailPulse, PowerUpgradeUnits::None, 3.f, 1.f, 0},
    {PowerType::MuddyTerrain, PowerUpgradeUnits::Damage, 10.f, 2.f, 0},
    {PowerType::Sprinter, PowerUpgradeUnits::Percentage, 0.3f, 0.05f, 2},
    {PowerType::InstantDash, PowerUpgradeUnits::Range, 6.f, 0.5f, 1},
    {PowerType::FasterInPaintedTerritory, PowerUpgradeUnits::Percentage, 0.2f, 0.03f, 2},
    {PowerType::FasterInNeutralTerritory, PowerUpgradeUnits::Percentage, 0.2f, 0.03f, 2},
    {PowerType::TerritoryViscosity, PowerUpgradeUnits::Percentage, 0.5f, 0.05f, 2},
    {PowerType::ShieldedArea, PowerUpgradeUnits::Range, 4.f, 0.3f, 1},
    {PowerType::ShockField, PowerUpgradeUnits::Range, 4.f, 0.3f, 1},
    {PowerType::RockTail, PowerUpgradeUnits::None, 3.f, 1.f, 0},
    {PowerType::ShockWave, PowerUpgradeUnits::Range, 6.f, 0.5f, 1},
    {PowerType::BetterVision, PowerUpgradeUnits::Percentage, 0.2f, 0.05f, 2},
    {PowerType::MiniMapRadar, PowerUpgradeUnits::Seconds, 5.f, 1.f, 0},
};

/// At most `decimals` decimals, with no trailing zeros: 5.25 with one decimal is "5.2", 6 is "6".
std::string WithoutTrailingZeros(float value, int decimals) {
    std::string text = fmt::format("{:.{}f}", value, decimals);
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text;
}

Ref<PowersConfiguration> ShippedPowersConfiguration() {
    const auto powers = MakeRef<PowersConfiguration>();
    for (const ShippedPower& power : ShippedPowers) {
        auto& ranks = powers->PowerSettingsConfigs[power.Type].Ranks;
        for (int rank = 0; rank < ShippedRanksCount; ++rank) {
            const auto settings = std::make_shared<ShippedRankSettings>();
            settings->PowerUpgradeUnit = power.Unit;
            settings->Value = WithoutTrailingZeros(power.First + power.Step * rank, power.Decimals);
            ranks.push_back(settings);
        }
    }
    return powers;
}

} // namespace

void AssetCatalogue::RegisterSkins() {
    SkinAssets::Register(SkinCatalogue::Shipped());
    Assets::Register(PowersConfiguration::AssetKey, [] { return ShippedPowersConfiguration(); });
}

} // namespace Corvel
