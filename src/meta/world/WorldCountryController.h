#pragma once

#include "core/services/IService.h"
#include "meta/world/WorldV3CountryModel.h"

namespace Corvel {

/// Holds every country, and knows which one is being played.
class WorldCountryController final : public Object, public IService {
public:
    WorldCountryController();

    void OnServiceInitialize() override {}

    /// A new player begins with the first.
    const CountryList& AllActiveCountries() const { return _all; }
    const CountryList& AllCountriesRaw() const { return _all; }
    /// Empty for an unknown code.
    Handle<WorldV3CountryModel> Find(std::string_view code) const;

    /// These two are never empty.
    Handle<WorldV3CountryModel> GetPlayerFillingCountry() const;
    Handle<WorldV3CountryModel> GetPlayerPlayingCountry() const;

private:
    std::vector<Ref<WorldV3CountryModel>> _models;
    CountryList _all;
};

} // namespace Corvel
