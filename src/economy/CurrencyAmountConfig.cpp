/*
 * Checks a configured reward or cost and turns it into a concrete amount, scaled by a multiplier
 * and rounded to a step.
 */
#include "economy/CurrencyAmountConfig.h"

#include "economy/EconomyFormulaHelper.h"
#include "engine/data/Enum.h"
#include "engine/math/Random.h"
#include "engine/math/Scalar.h"

namespace Corvel {

namespace {

/// Saturates, so that a huge result is still clamped to the maximum.
int RoundToStep(float value, int step) {
    // A value of 437 with step 50 gives 8.74 steps, which round to 9 and so to 450.
    const double steps = Math::Round(static_cast<double>(value / static_cast<float>(step)));
    return Math::TruncateToInt(steps * step);
}

} // namespace

std::optional<std::string> CurrencyAmountConfig::FindFault() const {
    if (!Enum::IsDefined(Type)) {
        return "Unknown type";
    }
    if (Type == CurrencyType::Formula && Formula.empty()) {
        return "Formula is null or empty";
    }
    if (MaxValue < MinValue) {
        return "Min value is greater than max value";
    }
    // `RoundToStep` divides by this value, so 0 must not get through.
    if (Rounding < 1) {
        return "Rounding is less than or equal to 0";
    }
    // A chest is exempt because its quantity is a chest type and not a count.
    if (Type == CurrencyType::Static && Quantity <= 0 && Currency != Currency::CHEST) {
        return "Quantity is less than or equal to 0";
    }
    return std::nullopt;
}

CurrencyAmount CurrencyAmountConfig::Evaluate(float multiplier) const {
    if (Type == CurrencyType::Static) {
        return {Currency, RoundToStep(multiplier * static_cast<float>(Quantity), Rounding)};
    }
    const float value = Type == CurrencyType::Range ? static_cast<float>(Random::Range(MinValue, MaxValue))
                                                    : EconomyFormulaHelper::EvaluateFormula(Formula);
    // The bounds scale with the multiplier too, and clamping comes after rounding, so a bound that
    // is no multiple of the step can be returned. With bounds 20 to 200, multiplier 1.5 and a
    // formula result of 10, the value 15 is raised to 30.
    const int least = Math::TruncateToInt(multiplier * static_cast<float>(MinValue));
    const int most = Math::TruncateToInt(multiplier * static_cast<float>(MaxValue));
    return {Currency, Math::Clamp(RoundToStep(multiplier * value, Rounding), least, most)};
}

} // namespace Corvel
