#include "backend/services/game/GrpcCorvelSuggestedFriendsClient.h"

#include "backend/services/WireMapping.h"
#include "wire/Rpc.h"
#include "wire/friends.pb.h"

#include <vector>

namespace Corvel::Backend {

Task<std::vector<PlayerData>> GrpcCorvelSuggestedFriendsClient::SyncAsync(bool enabled, int suggestedFriendsCount,
                                                                          CancellationToken token) {
    Wire::CorvelSuggestedFriendsSyncReq request;
    request.set_enabled(enabled);
    request.set_suggested_friends_count(suggestedFriendsCount);
    const auto response = co_await CallAsync(Rpc::CorvelSuggestedFriendsSync, request, {token});
    co_return WireMapping::MapPlayers(response.suggested_friends());
}

} // namespace Corvel::Backend
