/*
 * Maps a currency, a chest type or a quantity to what the interface shows for it: sprites, inline
 * text tags, translated names and colours. It keeps no state that changes. Chests go through one
 * table indexed by their type, piles of coins and gems through two lists of limits, and the rest
 * through plain conditions. For a chest the quantity stands for its type rather than an amount, so
 * it picks the picture and is not printed.
 */
#include "economy/display/CurrencySpriteHelper.h"

#include "economy/display/CurrencyFormatHelperExtensions.h"
#include "engine/art/Art.h"
#include "engine/data/Enum.h"
#include "engine/render/Sprite.h"
#include "engine/text/Localization.h"
#include "gameplay/hud/milestones/GameplayMilestonesPrize.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {

namespace {

namespace Tones = Kit::Tones;

constexpr Color CoinsText = Kit::Theme::Gold;
constexpr Color GemsText = Color::Hex(0xC4F1FF);

constexpr TextGradient CoinsGradient{Color::Hex(0xFFF8D6), Color::Hex(0xFFC233)};
constexpr TextGradient GemsGradient{Colors::White, Color::Hex(0x7FD6FF)};
constexpr TextGradient CommonGradient{Colors::White, Color::Hex(0xB6F2C1)};
constexpr TextGradient RareGradient{Color::Hex(0xE3F8FF), Color::Hex(0x5CB4FF)};
constexpr TextGradient EpicGradient{Color::Hex(0xF3EBFF), Color::Hex(0xC09CFF)};
constexpr TextGradient LegendaryGradient{Color::Hex(0xFFF3A8), Color::Hex(0xFF9C2E)};

struct ChestLook {
    std::string_view Art;
    Kit::Tone Background;
    TextGradient Text;
    // The localization term of the chest's name. Rows that leave it out have no name, and
    // GetTranslation gives an empty text for them.
    std::string_view Term{};
};

/// By `ChestType`.
constexpr ChestLook ChestLooks[] = {
    {"chests/common", Tones::Reward, CoinsGradient, "CoinsChest"},
    {"chests/rare", Tones::Special, GemsGradient, "GemsChest"},
    {"chests/epic", Tones::Pink, CoinsGradient, "SkinChest"},
    {"chests/common", Tones::Go, CommonGradient},
    {"chests/rare", Tones::Neutral, RareGradient},
    {"chests/epic", Tones::Special, EpicGradient},
    {"chests/legendary", Tones::Danger, LegendaryGradient},
    {"chests/common", Tones::Reward, CommonGradient},
    {"chests/rare", Tones::Reward, RareGradient},
    {"chests/epic", Tones::Reward, EpicGradient},
    {"chests/legendary", Tones::Reward, LegendaryGradient},
    {"chests/common", Tones::Reward, CommonGradient},
    {"chests/common", Tones::Mint, CommonGradient},
};
// Taken from the table, so a new row widens both the bounds check in LookOf and the clamp in
// GetSpriteIndexForQuantity. The thirteen rows allow the indices 0 to 12.
constexpr int ChestCount = std::size(ChestLooks);

/// The most that each pile but the last stands for.
using PileLimits = std::array<int, CurrencySpriteHelper::PileCount - 1>;
// Both lists must stay in ascending order, because GetSpriteIndexForQuantity runs a binary search
// over them.
constexpr PileLimits CoinPiles{4, 250, 625, 1000, 1500, 2000, 4000};
constexpr PileLimits GemPiles{3, 40, 150, 250, 450, 600, 1000};

// A type outside the table gets the first row, so the index stays in range. The reference points
// into a constant table and remains valid.
const ChestLook& LookOf(ChestType type) {
    const int index = static_cast<int>(type);
    return ChestLooks[index >= 0 && index < ChestCount ? index : 0];
}

bool IsCoins(Currency currency) {
    return currency == Currency::CO || currency == Currency::CO_Multiplier;
}

// Whatever is not GE gets coins: index 3 gives "rewards/gems-3" for GE and "rewards/coins-3" for
// the rest. GetSpriteForQuantity therefore filters the currency before it calls this.
Ref<Sprite> Pile(Currency currency, int index) {
    return Art::Get(fmt::format("rewards/{}-{}", currency == Currency::GE ? "gems" : "coins", index));
}

std::string TranslateIfNamed(std::string_view term) {
    return term.empty() ? "" : Localization::Translate(term);
}

} // namespace

std::string CurrencySpriteHelper::GetSpriteTagFor(Currency currency, int quantity, bool useNewGemIcon) {
    if (currency == Currency::CHEST) {
        // The quantity is used only here, as the chest's type: 3 gives the tag CHEST_3.
        return fmt::format("<sprite name=CHEST_{}>", quantity);
    }
    if (currency == Currency::GE && useNewGemIcon) {
        return "<sprite name=GE_CP>";
    }
    // CO_Multiplier borrows the tag of CO.
    return CurrencyAmount{IsCoins(currency) ? Currency::CO : currency}.GetSpriteString();
}

std::string CurrencySpriteHelper::FormatCurrency(Currency currency, int quantity, bool formatQuantity,
                                                 bool useNewGemIcon) {
    const std::string tag = GetSpriteTagFor(currency, quantity, useNewGemIcon);
    if (currency == Currency::CHEST) {
        return tag;
    }
    const std::string number =
        formatQuantity ? CurrencyFormatHelperExtensions::FormatCurrencyNumber(quantity) : std::to_string(quantity);
    // The space is dropped whenever useNewGemIcon is set, whatever the currency. With it off, 999
    // becomes "999", a space and the tag.
    return number + (useNewGemIcon ? "" : " ") + tag;
}

std::string CurrencySpriteHelper::GetTranslation(Currency currency) {
    static const std::map<Currency, std::string_view> terms{{Currency::CO, "Coins"},
                                                            {Currency::GE, "Gems"},
                                                            {Currency::FREE, "Free"},
                                                            {Currency::CHEST, "Chest"},
                                                            {Currency::NO_ADS, "NoAds"}};
    // Skins share one term and are not in the table, so they are sorted out before the lookup.
    if (CurrencyAmount{currency}.IsSkin()) {
        return Localization::Translate("NewSkin");
    }
    return TranslateIfNamed(terms.contains(currency) ? terms.at(currency) : "");
}

std::string CurrencySpriteHelper::GetTranslation(ChestType chestType) {
    // The type is checked first because LookOf would turn an undefined one into the first row, and
    // the text would then name the wrong chest.
    return Enum::IsDefined(chestType) ? TranslateIfNamed(LookOf(chestType).Term) : "";
}

Ref<Sprite> CurrencySpriteHelper::GetSpriteForCurrency(CurrencyAmount amount, bool blueOutline) {
    switch (amount.Currency) {
    case Currency::CO:
    case Currency::CO_Multiplier:
        return Art::Get(blueOutline ? "rewards/coin-outlined" : "coin");
    case Currency::GE:
        return Art::Get(blueOutline ? "rewards/gem-outlined" : "gem");
    case Currency::NO_ADS:
        return GetNoAdsSpecialOfferSprite();
    case Currency::XP:
        return Art::Get("xp");
    case Currency::PNT_CHPT_1:
        return Art::Get("paint");
    case Currency::CHEST:
        // The outline flag plays no part here; it changes only the coin and gem icons.
        return Art::Get(LookOf(amount.GetChestType()).Art);
    default:
        // A currency without a case of its own shows the coin. Callers that want something else
        // must sort it out beforehand, as GetSpriteForQuantity does with its nullptr and
        // RewardView does for skins.
        return Art::Get("coin");
    }
}

Ref<Sprite> CurrencySpriteHelper::GetSpriteForQuantity(Currency currency, int quantity) {
    const int index = GetSpriteIndexForQuantity(currency, quantity);
    if (IsCoins(currency) || currency == Currency::GE) {
        return Pile(currency, index);
    }
    const bool hasPicture = currency == Currency::CHEST || currency == Currency::NO_ADS || currency == Currency::XP ||
                            currency == Currency::PNT_CHPT_1;
    // For a chest the index is its clamped type, which goes back in as the quantity, so the
    // picture matches the chest even when the quantity was out of range. The other currencies here
    // ignore it.
    return hasPicture ? GetSpriteForCurrency({currency, index}) : nullptr;
}

int CurrencySpriteHelper::GetSpriteIndexForQuantity(Currency currency, int quantity) {
    if (currency == Currency::CHEST) {
        // The quantity is a chest type here: -2 becomes 0, and 20 becomes 12, the last row.
        return std::clamp(quantity, 0, ChestCount - 1);
    }
    if (!IsCoins(currency) && currency != Currency::GE) {
        return 0;
    }
    const PileLimits& limits = IsCoins(currency) ? CoinPiles : GemPiles;
    // Finds the first limit that is not below the quantity, so each limit belongs to its own pile:
    // 250 coins give 1 and 251 give 2. Above 4000 coins no limit is left and the result is 7, the
    // last pile. Zero and negative quantities give 0.
    return static_cast<int>(std::ranges::lower_bound(limits, quantity) - limits.begin());
}

// The piles come in the order of GetSpriteIndexForQuantity, so for coins and gems its result can
// index this vector directly.
std::vector<Ref<Sprite>> CurrencySpriteHelper::GetAllSpritesFor(Currency currency) {
    std::vector<Ref<Sprite>> piles;
    for (int index = 0; index < PileCount; ++index) {
        piles.push_back(Pile(currency, index));
    }
    return piles;
}

Ref<Sprite> CurrencySpriteHelper::GetSpriteForGameplayMilestones(const GameplayMilestonesPrize& prize,
                                                                 bool rouletteResult) {
    // The order of the checks decides when a prize has several flags: roulette goes before crown,
    // and crown before bonus game. Until the roulette has a result, the gift hides what the prize
    // is.
    if (prize.IsRoulette) {
        return rouletteResult ? GetSpriteForCurrency(prize.CurrencyAmount) : Art::Get("gift");
    }
    if (prize.IsCrown) {
        return Art::Get("crown");
    }
    return prize.IsBonusGame ? Art::Get("star") : GetSpriteForCurrency(prize.CurrencyAmount);
}

Ref<Sprite> CurrencySpriteHelper::GetNoAdsSpecialOfferSprite() {
    return Art::Get("rewards/no-ads");
}

Kit::Tone CurrencySpriteHelper::GetBackgroundForCurrency(CurrencyAmount amount) {
    if (amount.IsChest()) {
        return LookOf(amount.GetChestType()).Background;
    }
    return amount.Currency == Currency::GE ? Tones::Special : Tones::Neutral;
}

Color CurrencySpriteHelper::GetTextColor(Currency currency) {
    if (currency == Currency::GE) {
        return GemsText;
    }
    // Only CO itself is gold here; CO_Multiplier gets white, unlike in the two methods below that
    // also take a currency.
    return currency == Currency::CO ? CoinsText : Colors::White;
}

Color CurrencySpriteHelper::GetTextColorForCurrency(Currency currency) {
    if (currency == Currency::GE) {
        return {1.f, 0.7f, 1.f};
    }
    return IsCoins(currency) ? Color{1.f, 1.f, 0.5f} : Colors::White;
}

TextGradient CurrencySpriteHelper::GetTextColorGradientForCurrency(Currency currency) {
    if (currency == Currency::GE) {
        return GemsGradient;
    }
    return IsCoins(currency) ? CoinsGradient : TextGradient{Colors::White, Colors::White};
}

// A type outside the table gets the gradient of the first row.
TextGradient CurrencySpriteHelper::GetTextColorGradientForChestType(ChestType chestType) {
    return LookOf(chestType).Text;
}

} // namespace Corvel
