/*
 * Builds the country list once by joining the code table of `CountryNameUtils` with the shipped
 * settings, then looks countries up by code or derives one from a player's name. Both lookups
 * return pointers into `Countries`, which hold only while that vector is left unchanged.
 */
#include "utils/countries/CountriesDataStorage.h"

#include "engine/data/JsonSerializer.h"
#include "engine/data/Regions.h"
#include "engine/data/Strings.h"
#include "engine/data/Utf.h"
#include "engine/math/SubtractiveRandom.h"
#include "engine/runtime/Log.h"
#include "utils/countries/CountryNameUtils.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace Corvel {
namespace {

struct CountrySettings {
    std::string DefaultFlag;
    // Game codes, not ISO codes, matched in exact case against the code table.
    std::set<std::string> Randomizable;
    CORVEL_FIELDS(DefaultFlag, Randomizable)
};

CountriesDataStorage LoadShipped() {
    const auto settings = JsonSerializer::LoadAsset<CountrySettings>("config/countries.json");
    CountriesDataStorage storage{settings.DefaultFlag};
    for (const auto& [gameCode, isoCode] : CountryNameUtils::Codes()) {
        const std::string code(gameCode);
        storage.Countries.push_back(
            {Regions::DisplayName(std::string(isoCode), "en"), code, settings.Randomizable.contains(code)});
    }
    return storage;
}

} // namespace

const CountriesDataStorage& CountriesDataStorage::Shipped() {
    static const CountriesDataStorage storage = LoadShipped();
    return storage;
}

const CountryData* CountriesDataStorage::GetCountryData(std::string_view code) const {
    const auto found = std::ranges::find_if(
        Countries, [&](const CountryData& country) { return Strings::EqualsIgnoreCase(country.Code, code); });
    // An empty code is refused outright, even if an entry had an empty code itself.
    if (code.empty() || found == Countries.end()) {
        Log::Warning("Failed to find Country Data with code: " + std::string(code));
        return nullptr;
    }
    return &*found;
}

const CountryData* CountriesDataStorage::GetCountryFromName(std::string_view name) const {
    const auto count = static_cast<int>(std::ranges::count_if(Countries, &CountryData::Randomizable));
    if (count == 0) {
        Log::Warning("Countries Data Storage is empty or there are no randomizable countries!");
        return nullptr;
    }
    const std::u16string units = Utf::ToUtf16(name);
    // The seed is the sum of the name's UTF-16 units, so "AB" and "BA" both give 131 and share a
    // country.
    const auto seed = static_cast<int>(std::accumulate(units.begin(), units.end(), 0U));
    // The count and order of randomizable countries feed into the result, so changing either can
    // move existing names to other countries.
    int toSkip = SubtractiveRandom(seed).Next(count);
    const auto picked = std::ranges::find_if(
        Countries, [&](const CountryData& country) { return country.Randomizable && toSkip-- == 0; });
    return GetCountryData(picked->Code);
}

} // namespace Corvel
