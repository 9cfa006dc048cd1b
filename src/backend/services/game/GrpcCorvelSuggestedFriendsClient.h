#pragma once

#include "backend/client/records/PlayerData.h"
#include "backend/client/transport/NakamaClientBase.h"

#include <string_view>
#include <vector>

namespace Corvel::Backend {

/// The call that says whether the player takes part in suggestions, and fetches some.
class GrpcCorvelSuggestedFriendsClient final : public NakamaClientBase {
public:
    static constexpr std::string_view Subject = "suggested friends";

    Task<std::vector<PlayerData>> SyncAsync(bool enabled, int suggestedFriendsCount, CancellationToken token);
};

} // namespace Corvel::Backend
