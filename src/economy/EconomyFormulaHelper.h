#pragma once

#include <set>
#include <string>
#include <string_view>

namespace Corvel {

/// Evaluates the formulas of rewards and costs: `+ - * /`, comparisons, `Pow(x, y)`, `if(test, a, b)` and variables.
class EconomyFormulaHelper {
public:
    /// Set these just before asking for an amount that uses them.
    static inline int CountryCount = 0;
    static inline int CountryLevel = 0;
    static inline int CountryCapturedIndex = 0;

    /// A formula that cannot be evaluated is logged, and gives 0.
    static float EvaluateFormula(const std::string& formula);
    static std::set<std::string> GetVariablesInFormula(std::string_view expression);
    /// 1 for a name that is no variable.
    static double GetVariableValue(std::string_view variableName);
    static bool IsFunctionName(std::string_view name) { return name == "Math" || name == "Pow" || name == "if"; }

    /// The coins that the player's countries yield in an hour.
    static int HourlyYield();
};

} // namespace Corvel
