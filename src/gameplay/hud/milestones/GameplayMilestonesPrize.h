#pragma once

#include "economy/Currency.h"
#include "economy/CurrencyAmount.h"
#include "engine/data/Fields.h"
#include "engine/object/Object.h"

#include <string>
#include <vector>

namespace Corvel {

/// A prize as it is saved and configured.
struct MilestonePrizeRecord {
    /// Of a roulette, what was drawn for it.
    Corvel::CurrencyAmount CurrencyAmount;
    std::string Tap;
    bool IsRoulette = false;
    bool IsBonusGame = false;
    bool IsCrown = false;
    /// The share of the arena that reaches it, from 0 to 1.
    float Position = 0.f;
    bool Reached = false;
    bool IsSeasonPrize = false;
    bool IsSeasonKillPrize = false;
    CORVEL_FIELDS(CurrencyAmount, Tap, IsRoulette, IsBonusGame, IsCrown, Position, Reached, IsSeasonPrize,
                  IsSeasonKillPrize)
};

/// One prize along the match's progress bar. It is known by identity.
class GameplayMilestonesPrize final : public Object, public MilestonePrizeRecord {
public:
    explicit GameplayMilestonesPrize(MilestonePrizeRecord record = {}) : MilestonePrizeRecord(std::move(record)) {}

    /// Its name in analytics.
    std::string PrizeType() const;
    bool IsCurrency() const;
    bool HasAmount() const { return CurrencyAmount.Currency != Currency::None; }
    /// The two kinds that stand at the end of the bar.
    bool IsFinal() const { return IsBonusGame || IsCrown; }
    /// In the league the crown takes the bonus game's place on the bar.
    bool Hidden() const;
    /// A chest's quantity is its kind, which no multiplier changes.
    int MultipliedQuantity(float multiplier) const;
    std::string ToString() const;
};

using MilestonePrizes = std::vector<Ref<GameplayMilestonesPrize>>;

/// The saved pending prizes, or the fixed prizes of one match.
struct GameplayMilestonesPrizeList {
    std::vector<MilestonePrizeRecord> Prizes;
    CORVEL_FIELDS(Prizes)
};

} // namespace Corvel
