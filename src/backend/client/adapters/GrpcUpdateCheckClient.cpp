/*
 * Asks the server, under the server key and so without a session, what a given version on a given
 * platform has to do.
 */
#include "backend/client/adapters/GrpcUpdateCheckClient.h"

#include "backend/client/adapters/WireEnum.h"
#include "wire/Rpc.h"
#include "wire/session.pb.h"

#include <string>

namespace Corvel::Backend {

Task<UpdateCheckResponse> GrpcUpdateCheckClient::UpdateCheck(MobilePlatform platform, std::string currentVersion,
                                                             CancellationToken token) {
    Wire::UpdateCheckRequest request;
    request.set_platform(ToWire<Wire::MobilePlatform>(platform, "platform"));
    request.set_current_version(currentVersion);
    const auto response = co_await CallAsync(Rpc::UpdateCheck, request, {token, Credentials::ServerKey});
    // An unknown action throws std::out_of_range to the caller, as an unknown platform does before
    // the call.
    co_return UpdateCheckResponse{response.update_url(), RequireMember<UpdateCheckAction>(response.action(), "action")};
}

} // namespace Corvel::Backend
