/*
 * Forwards the request for suggested players to the gRPC client from ReadyClient() and returns its
 * task unchanged.
 */
#pragma once

#include "backend/services/game/CorvelFacade.h"
#include "backend/services/game/GrpcCorvelSuggestedFriendsClient.h"

#include <vector>

namespace Corvel::Backend {

/// The game's way to friend suggestions.
class CorvelSuggestedFriendsService final : public CorvelFacade<GrpcCorvelSuggestedFriendsClient> {
public:
    using CorvelFacade::CorvelFacade;

    // Both the switch and the count are always passed on; a false switch does not end the call
    // here.
    Task<std::vector<PlayerData>> SyncAsync(bool enabled, int suggestedFriendsCount,
                                            const CancellationToken& token = {}) const {
        return ReadyClient().SyncAsync(enabled, suggestedFriendsCount, token);
    }
};

} // namespace Corvel::Backend
