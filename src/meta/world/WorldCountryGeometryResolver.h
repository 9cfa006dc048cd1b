#pragma once

#include "core/services/IService.h"
#include "engine/math/Vector.h"
#include "engine/object/Object.h"

#include <vector>

namespace Corvel {

class WorldV3CountryModel;

/// Gives the countries' outlines.
// TODO(meta/world): everything but what territory calls
class WorldCountryGeometryResolver final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    std::vector<Vector2> GetPoints(const Handle<WorldV3CountryModel>&) const { return {}; }
};

} // namespace Corvel
