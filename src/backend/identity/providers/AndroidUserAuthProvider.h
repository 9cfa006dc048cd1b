#pragma once

#include "backend/identity/providers/IPlatformGamesClient.h"
#include "backend/identity/providers/IUserAuthProvider.h"
#include "engine/async/AsyncSemaphore.h"

#include <memory>
#include <string>

namespace Corvel::Backend {

/// Signs the player in to the platform's games service, one attempt at a time. Without a service it fails at once.
class AndroidUserAuthProvider final : public IUserAuthProvider {
public:
    explicit AndroidUserAuthProvider(std::shared_ptr<IPlatformGamesClient> client);

    std::string ProviderId() const override { return "Google"; }
    /// Without a working service, whether a sign-in succeeded before.
    bool IsAuthenticated() const { return _isInitialized ? _client->IsAuthenticated() : !_cachedUserId.empty(); }
    Task<UserAuthInfoResult> AuthenticateAsync(CancellationToken token) override;

private:
    void InitializePlayGames();
    Task<bool> SignInManuallyAsync();
    Task<std::string> RequestAuthCodeAsync();

    std::shared_ptr<IPlatformGamesClient> _client;
    bool _isInitialized = false;
    AsyncSemaphore _signIn;
    std::string _cachedUserId;
};

} // namespace Corvel::Backend
