#pragma once

#include "backend/client/ClientTest.h"
#include "backend/identity/account/AccountService.h"
#include "backend/identity/linking/LinkedAuthProvidersCache.h"
#include "backend/identity/providers/IPlatformGamesClient.h"
#include "backend/storage/IStorageService.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvel::Backend {

/// A games service whose player the test server knows as "ada".
class FakeGamesClient final : public IPlatformGamesClient {
public:
    void Activate(bool) override {}
    bool IsAuthenticated() const override { return IsSignedIn; }
    Task<PlatformSignInStatus> ManuallyAuthenticateAsync() override { return Dialog.GetTask(); }
    std::string GetUserId() const override { return Player; }

    Task<std::string> RequestServerSideAccessAsync() override {
        ++CodesGiven;
        return FromResult("valid:" + Player);
    }

    bool IsSignedIn = true;
    std::string Player = "ada";
    int CodesGiven = 0;
    CompletionSource<PlatformSignInStatus> Dialog;
};

/// Chooses when the test tells it to.
class WaitingResolver final : public Object, public IAccountConflictResolver {
public:
    Task<AccountConflictChoice> ResolveAsync(AccountConflict conflict, CancellationToken) override {
        Conflict = std::move(conflict);
        return Choice.GetTask();
    }

    std::optional<AccountConflict> Conflict;
    CompletionSource<AccountConflictChoice> Choice;
};

/// A tapped client on a device that has a games service.
class IdentityTest : public ClientTest {
protected:
    using Names = std::vector<std::string>;

    void ConfigurePackages() override {
        _games = std::make_shared<FakeGamesClient>();
        Sdk::QuorvinTallixServices::Add<IPlatformGamesClient>(_games);
    }

    /// Launches the device, signs it in, and lets the work that follows a sign-in end.
    std::string Play(std::string_view device = "first") {
        Launch(device);
        const std::string userId = SignIn();
        RunSeconds(0.5f);
        return userId;
    }

    static Account CurrentAccount() { return Await(Service<AccountService>().GetCurrentAccountAsync()); }

    static Ref<LinkedAuthProvidersCache> Cache() {
        return Await(Service<IStorageService>().LoadAsync<LinkedAuthProvidersCache>());
    }

    std::shared_ptr<FakeGamesClient> _games;
};

} // namespace Corvel::Backend
