#pragma once

#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/data/Fields.h"
#include "meta/world/WorldV3CountryModel.h"
#include "meta/world/WorldV3PlayerModel.h"

#include <string>
#include <vector>

namespace Corvel {

class WorldCountryController;

/// Keeps who owns which country.
class WorldSimulationController final : public Object, public IService {
public:
    static constexpr std::string_view StateKey = "WorldStateModel";

    void OnServiceInitialize() override { Load(); }

    /// Also for when the save was changed behind the controller.
    void Load();

    Handle<WorldV3PlayerModel> LocalPlayer() const { return _localPlayer; }
    int OwnedCountryCount() const { return static_cast<int>(_localPlayer->countries.size()); }
    bool Owns(const WorldV3CountryModel& country) const;
    bool OwnsContinent(Continent continent) const;
    bool OwnsAllCountries() const;

    /// False when it was the player's already.
    bool Take(const WorldV3CountryModel& country);

private:
    void Save() const;

    CachedService<WorldCountryController> _countries;
    Ref<WorldV3PlayerModel> _localPlayer = MakeRef<WorldV3PlayerModel>();
    /// Countries of the save that this build has no map of, as a newer release conquered them: kept as they are and
    /// saved again, so that the newer release finds them whatever this one played.
    std::vector<std::string> _unknownCountries;
    /// The same for what a newer release keeps beside the countries.
    UnknownMembers _unknownState;
    UnknownMembers _unknownPlayerState;
};

} // namespace Corvel
