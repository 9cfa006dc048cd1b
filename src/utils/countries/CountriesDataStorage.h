#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

struct CountryData {
    std::string Name;
    /// The game's own code.
    std::string Code;
    /// Whether a bot may come from here.
    bool Randomizable = false;
};

/// The countries whose flags are shown beside players.
struct CountriesDataStorage {
    /// The art to show for a country that is not found.
    std::string DefaultFlag;
    std::vector<CountryData> Countries;

    /// Every country that has a code, set up by assets/config/countries.json.
    static const CountriesDataStorage& Shipped();

    /// Null, with a warning, when there is none.
    const CountryData* GetCountryData(std::string_view code) const;
    /// A bot's country: always the same for one name.
    const CountryData* GetCountryFromName(std::string_view name) const;
};

} // namespace Corvel
