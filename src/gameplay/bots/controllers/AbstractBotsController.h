#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

/// Decides when a bot joins the match. Looking this type up gives the one in force.
// TODO(gameplay/bots): everything but what the match calls
class AbstractBotsController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    void TrySpawnBot() {}
    void UpdateValues() {}
    void ResetTrackMaxConcurrentBots() {}
    void ResetSpawnedAllBots() {}
    int MaxBotsCount() const { return 0; }
};

} // namespace Corvel
