#pragma once

#include "core/services/IService.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"

namespace Corvel {

/// Has the arena rebuilt when the country changes.
// TODO(meta/world): everything but what territory calls
class CountryShapesController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    Event<> Rebuild;
};

} // namespace Corvel
