#pragma once

#include "core/services/IService.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"

namespace Corvel {

class WorldV3CountryModel;

/// The moments of the world map.
class WorldEventBus final : public Object, public IService {
public:
    /// Once the save holds it.
    Event<Handle<WorldV3CountryModel>> CountryConquered;
    /// The matches move to another arena: a country was chosen, or none is left.
    Event<> ArenaChanged;

    void OnServiceInitialize() override {}
};

} // namespace Corvel
