/*
 * Forwards requests for feature configurations to the gRPC client that the CorvelFacade base
 * supplies through ReadyClient(). It keeps no state of its own and hands back the client's task
 * unchanged.
 */
#pragma once

#include "backend/services/game/CorvelFacade.h"
#include "backend/services/game/GrpcCorvelCustomFeaturesClient.h"

#include <string>
#include <vector>

namespace Corvel::Backend {

/// The game's way to the configurations of feature instances.
class CorvelCustomFeaturesService final : public CorvelFacade<GrpcCorvelCustomFeaturesClient> {
public:
    using CorvelFacade::CorvelFacade;

    // Not a coroutine: whatever ReadyClient() throws leaves at the call itself, not through the
    // task.
    Task<CorvelCustomFeatureConfigs> GetConfigsAsync(const std::vector<std::string>& instanceIds,
                                                     const CancellationToken& token = {}) const {
        return ReadyClient().GetConfigsAsync(instanceIds, token);
    }
};

} // namespace Corvel::Backend
