/*
 * Lists the prize kinds as fresh vectors of definitions, each with an id, a type and the template
 * that builds its scene object. Every kind uses the same build function, so the type is what tells
 * them apart.
 */
#include "meta/bonus/prizes/BonusGamePrizeCatalogue.h"

#include "engine/data/Enum.h"
#include "meta/bonus/ui/BonusGamePrizeView.h"

namespace Corvel::BonusGamePrizeCatalogue {

namespace {

BonusGamePrizeDefinition Definition(BonusGamePrizeType type) {
    // The id is the enumerator's name, so renaming an enumerator also changes the id that remote
    // records must use. No low-poly template is given, so asking for one yields this template.
    return {Enum::Name(type), type, {.Name = "BonusPrize", .Build = &BonusGamePrizeView::Build}};
}

} // namespace

std::vector<BonusGamePrizeDefinition> ControlSpawnees() {
    using enum BonusGamePrizeType;
    return {Definition(Coins),   Definition(Gems),         Definition(CP_Common),  Definition(CP_Rare),
            Definition(CP_Epic), Definition(CP_Legendary), Definition(CP_Classic), Definition(Clock)};
}

std::vector<BonusGamePrizeDefinition> CurrencyDefinitions() {
    using enum BonusGamePrizeType;
    return {Definition(Coins),     Definition(CoinsSmall), Definition(CoinsMedium), Definition(CoinsBig),
            Definition(Gems),      Definition(GemsSmall),  Definition(GemsMedium),  Definition(GemsBig),
            Definition(CP_Common), Definition(CP_Rare),    Definition(CP_Epic),     Definition(CP_Legendary),
            Definition(CP_Classic)};
}

std::vector<BonusGamePrizeDefinition> ClockDefinitions() {
    using enum BonusGamePrizeType;
    return {Definition(Clock), Definition(ClockBig)};
}

std::vector<BonusGamePowerupDefinition> PowerupDefinitions() {
    // Having a template here means a power-up can be built even before one is loaded by its key.
    // The ids carry a suffix and are not the enumerators' names.
    const BonusGamePrizeTemplate prefab{.Name = "BonusPrize", .Build = &BonusGamePrizeView::Build};
    return {{"MagnetPickup", BonusGamePrizeType::Magnet, "BonusGame/MagnetPickup", prefab},
            {"MultiplierPickup", BonusGamePrizeType::Multiplier, "BonusGame/MultiplierPickup", prefab}};
}

} // namespace Corvel::BonusGamePrizeCatalogue
