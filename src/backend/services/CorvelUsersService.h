#pragma once

#include "backend/services/game/CorvelFacade.h"
#include "backend/services/game/GrpcCorvelUsersClient.h"

#include <string>
#include <vector>

namespace Corvel::Backend {

/// The game's way to the versions that other players run.
class CorvelUsersService final : public CorvelFacade<GrpcCorvelUsersClient> {
public:
    using CorvelFacade::CorvelFacade;

    Task<ClientVersions> GetUserClientVersionsAsync(const std::vector<std::string>& userIds,
                                                    const CancellationToken& token = {}) const {
        return ReadyClient().GetUserClientVersionsAsync(userIds, token);
    }
};

} // namespace Corvel::Backend
