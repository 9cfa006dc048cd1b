/*
 * Keeps the codes of the player's countries in memory and in storage, as one JSON string. Load
 * splits the saved codes into those the country controller finds and those it does not; ownership
 * is answered from the first list, and Save writes both. Load clears what it held before, so it
 * can run again, and Take saves at once.
 */
#include "meta/world/WorldSimulationController.h"

#include "core/logging/VandorLogger.h"
#include "core/storage/VandorStorage.h"
#include "engine/data/JsonSerializer.h"
#include "meta/world/WorldCountryController.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr std::string_view DamagedStateKey = "WorldStateModel.damaged";

struct SavedWorldPlayer {
    std::vector<std::string> countries;
    UnknownMembers unknown;

    CORVEL_FIELDS(countries, unknown)
};

struct WorldV3StateModel {
    SavedWorldPlayer localPlayer;
    UnknownMembers unknown;

    CORVEL_FIELDS(localPlayer, unknown)
};

} // namespace

void WorldSimulationController::Load() {
    _localPlayer->isLocalPlayer = true;
    _localPlayer->countries.clear();
    _unknownCountries.clear();
    _unknownState = {};
    _unknownPlayerState = {};
    const std::string saved = VandorStorage::GetString(StateKey);
    if (saved.empty()) {
        return;
    }
    const auto state = JsonSerializer::TryDeserialize<WorldV3StateModel>(saved);
    if (!state) {
        VandorLogger::LogError("The saved world state is damaged, and was set aside.", LogCategory::World);
        // The copy must come before Save, which overwrites the state key with an empty state. A
        // second damaged save replaces the first copy.
        VandorStorage::SetString(DamagedStateKey, saved);
        Save();
        return;
    }
    _unknownState = state->unknown;
    _unknownPlayerState = state->localPlayer.unknown;
    for (const std::string& code : state->localPlayer.countries) {
        // A repeated code is kept once in either list: FR, XX, FR with XX not found gives one
        // owned FR and one unknown XX.
        if (const auto country = _countries->Find(code); !country) {
            if (std::ranges::find(_unknownCountries, code) == _unknownCountries.end()) {
                _unknownCountries.push_back(code);
            }
        } else if (!Owns(*country)) {
            _localPlayer->countries.push_back(code);
        }
    }
}

bool WorldSimulationController::Owns(const WorldV3CountryModel& country) const {
    return std::ranges::find(_localPlayer->countries, country.code) != _localPlayer->countries.end();
}

// True also for a continent without active countries, as nothing there is left to own.
bool WorldSimulationController::OwnsContinent(Continent continent) const {
    return std::ranges::all_of(_countries->AllActiveCountries(),
                               [&](const auto& country) { return country->continent != continent || Owns(*country); });
}

// Compares counts, not codes, so it relies on Load and Take never adding a country twice.
bool WorldSimulationController::OwnsAllCountries() const {
    return _localPlayer->countries.size() == _countries->AllActiveCountries().size();
}

bool WorldSimulationController::Take(const WorldV3CountryModel& country) {
    if (Owns(country)) {
        return false;
    }
    _localPlayer->countries.push_back(country.code);
    Save();
    return true;
}

// Unknown codes go last: a save of FR, XX, DE is written back as FR, DE, XX, and the owned ones
// keep their order of conquest.
void WorldSimulationController::Save() const {
    std::vector<std::string> countries = _localPlayer->countries;
    countries.insert(countries.end(), _unknownCountries.begin(), _unknownCountries.end());
    VandorStorage::SetString(StateKey, JsonSerializer::Serialize(WorldV3StateModel{
                                           {std::move(countries), _unknownPlayerState}, _unknownState}));
}

} // namespace Corvel
