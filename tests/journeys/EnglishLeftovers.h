#pragma once

#include "engine/data/Regex.h"

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace Corvel {

/// The English texts that a language words otherwise: once that language is chosen, none may be seen. A text with
/// placeholders stands for every text made from it, and a name may be followed by its rank's numeral. A short word
/// ("You", "Go") counts too, unless the language itself writes it so for another term.
class EnglishLeftovers {
public:
    /// Those of the current language.
    EnglishLeftovers();
    /// Those of the language whose texts lie in `assets/text/<code>/`, whatever the game speaks now: a journey can so
    /// read a game that has not chosen that language yet.
    explicit EnglishLeftovers(std::string code);

    /// Country names come from the desktop's locale data where the tables have none.
    void AddCountries(std::initializer_list<std::string> isoCodes);

    bool Contains(const std::string& shown) const;

private:
    std::string _code;
    std::set<std::string> _texts;
    std::vector<Regex> _patterns;
};

} // namespace Corvel
