#include "backend/identity/IdentityCalls.h"

#include "backend/client/adapters/GrpcAccountClient.h"
#include "backend/client/transport/NakamaServer.h"
#include "backend/client/transport/RpcError.h"

#include <stdexcept>

namespace Corvel::Backend::IdentityCalls {

Ref<GrpcAccountClient> GetAccountClient(const NakamaServer& server) {
    const auto client = server.GetClient<GrpcAccountClient>();
    return client->IsReady() ? client : throw std::logic_error("IAccountClient is not initialized.");
}

void PassOnCancellation(const std::exception_ptr& thrown) {
    if (GrpcCallCancellation::IsCancellation(thrown)) {
        throw OperationCancelled();
    }
}

} // namespace Corvel::Backend::IdentityCalls
