#pragma once

#include "engine/data/Numbers.h"

#include <string>
#include <string_view>

namespace Corvel {

/// The player's language and region, from the environment.
class Locale {
public:
    /// Such as "pt-BR".
    static const std::string& Tag();
    /// Such as "pt".
    static const std::string& Language();
    /// Such as "BR"; empty when it is not known.
    static const std::string& Region();
    static const NumberSymbols& Symbols();
    /// An amount in a currency such as "USD", as the player's region writes prices.
    static std::string FormatMoney(double amount, std::string_view currencyCode);
    /// How the language of the texts writes a share, so that a number reads as the sentences around it do.
    static const PercentForm& Percent();
    /// A share out of a hundred in the player's decimals and language: "18,49 %" for 18.49 in German with "F2".
    static std::string FormatPercent(double percent, std::string_view pattern = "F0");

    /// Takes a name such as "pt_BR.UTF-8" in place of the environment's; the empty one returns to it.
    static void Override(std::string_view name);
};

} // namespace Corvel
