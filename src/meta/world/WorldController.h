#pragma once

#include "core/async/AsyncService.h"
#include "core/services/CachedService.h"
#include "engine/object/Event.h"
#include "meta/world/WorldDataModel.h"
#include "meta/world/WorldOpenModel.h"
#include "meta/world/WorldV3CountryModel.h"

namespace Corvel {

class WorldCountryController;
class WorldEventBus;
class WorldScreenView;
class WorldSimulationController;

/// The player's way across the world: the country being filled, its conquest, and the choice of the next.
class WorldController final : public AsyncService {
public:
    /// The map has opened (true) or closed.
    Event<bool, WorldOpenModel> Opened;

    void OnServiceInitialize() override {}

    WorldDataModel& DataModel() const { return WorldDataModel::Instance(); }

    Handle<WorldV3CountryModel> CurrentPlayerFillingCountry() const;
    Handle<WorldV3CountryModel> CurrentPlayerPlayingCountry() const;
    /// The one before the current; empty for a new player.
    Handle<WorldV3CountryModel> LastPlayerFillingCountry() const;

    int CurrentPlayerFillingProgressInt() const;
    void SetCurrentPlayerFillingProgressInt(int percent) const { DataModel().SetCurrentCountryProgressInt(percent); }

    /// The player owns a country.
    bool IsUnlocked() const;
    bool IsInWorldCompletedMode() const { return DataModel().IsInWorldCompletedMode(); }
    bool IsRoundArena() const { return IsInWorldCompletedMode(); }

    /// Makes the current country the player's if it is full. False when it is not, or was theirs already.
    bool TryConquerCurrentCountry();
    /// The current country is conquered, and others are left.
    bool MustChooseCountry() const;
    /// Those that are not owned, the nearest to the current one first.
    CountryList PickableCountries() const;
    /// False unless a choice is due and the country is pickable.
    bool ChooseCountry(const WorldV3CountryModel& country);

    Task<Handle<WorldScreenView>> OpenAsync(WorldOpenModel model);
    bool IsPendingOpenWorld() const { return _pendingOpens > 0; }

private:
    CachedService<WorldCountryController> _countries;
    CachedService<WorldSimulationController> _simulation;
    CachedService<WorldEventBus> _events;
    int _pendingOpens = 0;
};

} // namespace Corvel
