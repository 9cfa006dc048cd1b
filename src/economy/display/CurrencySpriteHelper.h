#pragma once

#include "economy/CurrencyAmount.h"
#include "engine/object/Object.h"
#include "ui/kit/Theme.h"

#include <string>
#include <vector>

namespace Corvel {

class Sprite;
class GameplayMilestonesPrize;

/// The colours of a text, from its top to its bottom.
struct TextGradient {
    Color Top;
    Color Bottom;
};

/// The pictures, colours and names of currencies and chests.
class CurrencySpriteHelper {
public:
    static constexpr int PileCount = 8;

    // In texts
    static std::string GetSpriteTagFor(Currency currency, int quantity = 0, bool useNewGemIcon = false);
    /// The quantity and the inline icon; for a chest, only the icon.
    static std::string FormatCurrency(Currency currency, int quantity, bool formatQuantity = true,
                                      bool useNewGemIcon = false);
    /// Empty for what has no name.
    static std::string GetTranslation(Currency currency);
    static std::string GetTranslation(ChestType chestType);

    // Pictures
    /// The small icon.
    static Ref<Sprite> GetSpriteForCurrency(CurrencyAmount amount, bool blueOutline = false);
    /// A pile that grows with the quantity. Empty for a currency that has none.
    static Ref<Sprite> GetSpriteForQuantity(Currency currency, int quantity);
    static int GetSpriteIndexForQuantity(Currency currency, int quantity);
    /// The piles of gems, or else of coins.
    static std::vector<Ref<Sprite>> GetAllSpritesFor(Currency currency);
    static Ref<Sprite> GetSpriteForGameplayMilestones(const GameplayMilestonesPrize& prize,
                                                      bool rouletteResult = false);
    static Ref<Sprite> GetNoAdsSpecialOfferSprite();

    // Colours
    /// Of the card behind a reward.
    static Kit::Tone GetBackgroundForCurrency(CurrencyAmount amount);
    static Color GetTextColor(Currency currency);
    /// The paler colours of texts that fly over the arena.
    static Color GetTextColorForCurrency(Currency currency);
    static TextGradient GetTextColorGradientForCurrency(Currency currency);
    static TextGradient GetTextColorGradientForChestType(ChestType chestType);
};

} // namespace Corvel
