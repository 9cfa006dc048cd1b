#pragma once

#include "backend/client/records/Account.h"
#include "engine/async/Task.h"

namespace Corvel::Backend {

class GrpcAccountClient;
class NakamaServer;

/// Reads and deletes the account that is signed in. Find it with `Sdk::QuorvinTallixServices`.
class AccountService final : public Object {
public:
    explicit AccountService(NakamaServer& server);
    ~AccountService() override;

    bool IsReady() const;

    // Until it is, these throw the error of a call that found no server (`IdentityCalls::NotConnected`).
    Task<Account> GetCurrentAccountAsync(CancellationToken token = {}) const;
    Task<DeleteAccountResult> DeleteCurrentAccountAsync(CancellationToken token = {});

private:
    GrpcAccountClient& Client() const;

    Ref<NakamaServer> _server;
    Ref<GrpcAccountClient> _client;
};

} // namespace Corvel::Backend
