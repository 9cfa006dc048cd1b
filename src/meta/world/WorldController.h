#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

class WorldV3CountryModel;

/// The player's progress around the world.
// TODO(meta/world): everything but what territory calls
class WorldController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    bool IsRoundArena() const { return true; }
    Handle<WorldV3CountryModel> CurrentPlayerPlayingCountry() const { return nullptr; }
    int CurrentPlayerFillingProgressInt() const { return 0; }
};

} // namespace Corvel
