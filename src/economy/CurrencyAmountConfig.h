#pragma once

#include "economy/CurrencyAmount.h"
#include "engine/data/Fields.h"

#include <optional>
#include <string>

namespace Corvel {

/// How an amount is worked out.
enum class CurrencyType { Static = 0, Range = 1, Formula = 2 };

/// A tap is a grant, and a sink a cost.
enum class EconomyTransactionType { Tap = 0, Sink = 1 };

/// One named reward or cost.
struct CurrencyAmountConfig {
    CurrencyType Type = CurrencyType::Static;
    Corvel::Currency Currency = Corvel::Currency::None;
    int Quantity = 0;
    /// The bounds of a range or of a formula's result.
    int MinValue = 0;
    int MaxValue = 0;
    int Rounding = 0;
    std::string Formula;
    CORVEL_FIELDS(Named("T", Type), Named("C", Currency), Named("Q", Quantity), Named("Mi", MinValue),
                  Named("Ma", MaxValue), Named("R", Rounding), Named("F", Formula))

    /// What is wrong with it, if anything.
    std::optional<std::string> FindFault() const;
    CurrencyAmount Evaluate(float multiplier) const;
};

/// Scales all the grants, or all the costs, of one currency.
struct EconomyMultiplier {
    float Multiplier = 1.f;
    Corvel::Currency Currency = Corvel::Currency::None;
    EconomyTransactionType TransactionType = EconomyTransactionType::Tap;
    CORVEL_FIELDS(Multiplier, Currency, TransactionType)
};

} // namespace Corvel
