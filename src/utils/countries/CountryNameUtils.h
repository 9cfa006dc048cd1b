#pragma once

#include <span>
#include <string>
#include <string_view>

namespace Corvel {

struct CountryCodePair {
    std::string_view GameCode;
    std::string_view IsoCode;
};

/// Converts between the game's own country codes and ISO 3166, in any letter case. What is unknown is the USA.
class CountryNameUtils {
public:
    static std::span<const CountryCodePair> Codes();
    static std::string GetCorvelCountryCode(std::string_view countryIsoCode);
    static std::string GetCountryIsoCode(std::string_view corvelCountryCode);
    /// The name in the current language: the term "Countries/<game code>" if there is one, or else the system's.
    static std::string TranslatedCountry(std::string_view isoCountryCode);
    /// The current language's short form of the country's name ("АҚШ", "AQSH"), for a place too narrow for the name;
    /// empty when the name has none.
    static std::string ShortTranslatedCountry(std::string_view isoCountryCode);
};

} // namespace Corvel
