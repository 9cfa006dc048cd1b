#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

/// Turns the results of matches into progress on the world map.
// TODO(meta/world): everything but what the match calls
class WorldFlowController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    void OnGameStart() {}
};

} // namespace Corvel
