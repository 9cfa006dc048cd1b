/*
 * Hands out the account client only once it is ready, and shapes the errors that identity calls
 * share.
 */
#include "backend/identity/IdentityCalls.h"

#include "backend/client/adapters/GrpcAccountClient.h"
#include "backend/client/transport/NakamaServer.h"
#include "backend/client/transport/RpcError.h"

#include <string>

namespace Corvel::Backend::IdentityCalls {

Ref<GrpcAccountClient> GetAccountClient(const NakamaServer& server) {
    // Throws `std::logic_error` if none is registered, unlike one that is merely not ready.
    const auto client = server.GetClient<GrpcAccountClient>();
    return client->IsReady() ? client : throw NotConnected("IAccountClient is not initialized.");
}

RpcError NotConnected(std::string_view detail) {
    return RpcError(RpcStatus::Unavailable, std::string(detail));
}

// Returns normally for other errors, so the handler goes on with them.
void PassOnCancellation(const std::exception_ptr& thrown) {
    if (GrpcCallCancellation::IsCancellation(thrown)) {
        throw OperationCancelled();
    }
}

} // namespace Corvel::Backend::IdentityCalls
