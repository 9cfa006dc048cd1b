#include "backend/services/game/GrpcCorvelUsersClient.h"

#include "wire/Rpc.h"
#include "wire/profile.pb.h"

#include <string>
#include <vector>

namespace Corvel::Backend {

Task<ClientVersions> GrpcCorvelUsersClient::GetUserClientVersionsAsync(std::vector<std::string> userIds,
                                                                       CancellationToken token) {
    Wire::GetUserClientVersionsReq request;
    request.mutable_user_ids()->Add(userIds.begin(), userIds.end());
    const auto response = co_await CallAsync(Rpc::GetUserClientVersions, request, {token});
    co_return ClientVersions(response.versions().begin(), response.versions().end());
}

} // namespace Corvel::Backend
