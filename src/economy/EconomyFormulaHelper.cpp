/*
 * Turns the text of a formula into a number, with a muParser instance made anew for each call. The
 * text is first scanned for names, and each name is bound to its value at that moment, so nothing
 * carries over from one evaluation to the next.
 */
#include "economy/EconomyFormulaHelper.h"

#include "core/logging/VandorLogger.h"
#include "engine/data/Regex.h"

#include <fmt/format.h>
#include <muParser.h>

#include <cmath>

namespace Corvel {

float EconomyFormulaHelper::EvaluateFormula(const std::string& formula) {
    try {
        mu::Parser parser;
        parser.ClearFun();
        parser.ClearConst();
        parser.DefineFun("Pow", +[](double base, double exponent) { return std::pow(base, exponent); });
        // An ordinary function, so both branches are worked out before one is picked: if(0, 5, 7)
        // gives 7.
        parser.DefineFun("if", +[](double test, double yes, double no) { return test != 0. ? yes : no; });
        for (const std::string& name : GetVariablesInFormula(formula)) {
            parser.DefineConst(name, GetVariableValue(name));
        }
        parser.SetExpr(formula);
        return static_cast<float>(parser.Eval());
    } catch (const mu::ParserError& error) {
        VandorLogger::LogError(fmt::format("[EconomyFormulaHelper] Cannot evaluate '{}': {}", formula, error.GetMsg()));
        return 0.f;
    }
}

std::set<std::string> EconomyFormulaHelper::GetVariablesInFormula(std::string_view expression) {
    static const Regex identifier(R"(\b[a-zA-Z_][a-zA-Z0-9_]*\b)");
    std::set<std::string> names;
    for (const RegexMatch& match : identifier.Matches(expression)) {
        // Function names fit the pattern too, and would otherwise be bound as constants.
        // "Pow(countryLevel, 2) + hourly" leaves countryLevel and hourly.
        if (!IsFunctionName(match.Value())) {
            names.insert(match.Value());
        }
    }
    return names;
}

} // namespace Corvel
