#pragma once

#include "engine/data/Regex.h"

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace Corvel {

/// The English texts that the current language words otherwise: once that language is chosen, none may be seen. A
/// text with placeholders stands for every text made from it, and a name may be followed by its rank's numeral. A
/// short word ("You", "Go") counts too, unless the language itself writes it so for another term.
class EnglishLeftovers {
public:
    EnglishLeftovers();

    /// Country names come from the desktop's locale data where the tables have none.
    void AddCountries(std::initializer_list<std::string> isoCodes);

    bool Contains(const std::string& shown) const;

private:
    std::set<std::string> _texts;
    std::vector<Regex> _patterns;
};

} // namespace Corvel
