/*
 * Builds the country models from a JSON asset on construction and resolves the codes in the save
 * to handles on them.
 */
#include "meta/world/WorldCountryController.h"

#include "engine/data/JsonSerializer.h"
#include "meta/world/WorldDataModel.h"

namespace Corvel {

WorldCountryController::WorldCountryController() {
    for (auto& definition : JsonSerializer::LoadAsset<std::vector<CountryDefinition>>("world/countries.json")) {
        _all.emplace_back(_models.emplace_back(MakeRef<WorldV3CountryModel>(std::move(definition))));
    }
}

Handle<WorldV3CountryModel> WorldCountryController::Find(std::string_view code) const {
    const auto found = std::ranges::find_if(_all, [code](const auto& country) { return country->code == code; });
    return found != _all.end() ? *found : nullptr;
}

Handle<WorldV3CountryModel> WorldCountryController::GetPlayerFillingCountry() const {
    const auto saved = Find(WorldDataModel::Instance().CurrentCountryCode());
    // An empty or unknown code falls back to the first country, so the asset must list at least
    // one.
    return saved ? saved : _all.front();
}

// An active override wins only if its code is known; otherwise this is the filling country.
Handle<WorldV3CountryModel> WorldCountryController::GetPlayerPlayingCountry() const {
    const auto forced = Find(WorldDataModel::Instance().OverrideFillingCountry());
    return forced ? forced : GetPlayerFillingCountry();
}

} // namespace Corvel
