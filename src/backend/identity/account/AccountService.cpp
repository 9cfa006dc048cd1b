#include "backend/identity/account/AccountService.h"

#include "backend/client/adapters/GrpcAccountClient.h"
#include "backend/client/package/NakamaLogger.h"
#include "backend/client/transport/NakamaServer.h"
#include "backend/identity/IdentityCalls.h"
#include "backend/identity/migration/StickyIdDeviceMigrator.h"

namespace Corvel::Backend {

AccountService::AccountService(NakamaServer& server)
    : _server(server), _client(server.GetClient<GrpcAccountClient>()) {}

AccountService::~AccountService() = default;

bool AccountService::IsReady() const {
    return _client->IsReady();
}

Task<Account> AccountService::GetCurrentAccountAsync(CancellationToken token) const {
    return Client().GetAccountAsync(std::move(token));
}

Task<DeleteAccountResult> AccountService::DeleteCurrentAccountAsync(CancellationToken token) {
    // Read first: the session may be another's by the time the server answers.
    const std::string userId = _server->UserId();
    const DeleteAccountResult result = co_await Client().DeleteAccountAsync(token);
    if (result.Success && StickyIdDeviceMigrator::ClearPendingUnlinkForDeletedAccount(userId)) {
        NakamaLogger::Auth().Info("Account deleted: the pending legacy sticky-id unlink scoped to it was dropped (the "
                                  "account no longer exists).");
    }
    co_return result;
}

GrpcAccountClient& AccountService::Client() const {
    if (!IsReady()) {
        throw IdentityCalls::NotConnected(
            "IAccountClient is not initialized. Call NakamaPackage.InitializeServerAsync() first.");
    }
    return *_client;
}

} // namespace Corvel::Backend
