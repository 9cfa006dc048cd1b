/*
 * Checks how a Google link is carried from one login type to another, both during a sign-in and
 * through a direct call of the handler. The fixture makes a real link on the server and then
 * rewrites the stored cache to name the other type. Tests compare the resulting status with the
 * cache and the number of unlink calls.
 */
#include "backend/client/package/NakamaTrackerRegistry.h"
#include "backend/identity/IdentityService.h"
#include "backend/identity/IdentityTest.h"
#include "backend/identity/authenticators/NakamaAuthProviderManager.h"
#include "backend/identity/linking/NakamaLinkingHandler.h"

namespace Corvel::Backend {
namespace {

class ProviderMigrationTest : public IdentityTest {
protected:
    /// As a build with the platform's other login type would have left things.
    void LinkThroughTheOtherType(std::string player) {
        Play();
        Await(Client<GrpcAccountClient>().LinkGoogleAsync("valid:" + player));
        const auto cache = Cache();
        // Play has already marked the reconciliation as completed, so the flag is cleared along
        // with the names. The flush stores all this for the next start to find.
        cache->KnownProviders = {"GoogleSignIn"};
        cache->LinkedGroups = {"Google"};
        cache->GoogleReconcileCompleted = false;
        Await(Service<IStorageService>().Flush(cache));
    }

    // Goes past the sign-in, so that a test can choose the target and the cancellation token. The
    // lambda holds its own reference to the manager, which keeps it alive for the handler.
    static Task<GoogleMigrationResult> Migrate(CancellationToken token = {},
                                               NakamaLoginType target = NakamaLoginType::GooglePlayGames) {
        const auto manager = MakeRef<NakamaAuthProviderManager>(Settings(), Service<IdentityService>());
        const auto handler = MakeRef<NakamaLinkingHandler>(
            Service<NakamaServer>(), [manager] { return manager; }, Service<NakamaTrackerRegistry>());
        return handler->MigrateGoogleProviderAsync(target, token, GoogleMigrationTrigger::Automatic);
    }

    int Unlinks() const { return _server.Calls(Rpc::UnlinkGoogle.Path); }
};

TEST_F(ProviderMigrationTest, ASignInMovesTheLinkOnce) {
    // Linked as "grace" while the sign-in yields "ada", so the move also reports a changed Google
    // account.
    LinkThroughTheOtherType("grace");
    Play();
    EXPECT_EQ(Cache()->KnownProviders, Names{"GooglePlayGames"});
    EXPECT_EQ(Cache()->LastGoogleId, "ada");
    EXPECT_TRUE(WasLogged("Google account changed"));
    EXPECT_EQ(Await(Migrate({}, NakamaLoginType::GoogleSignIn)).Status, GoogleMigrationStatus::Deferred);

    Play();
    // The second sign-in finds nothing to do: it reads no account, and the unlink count stays at
    // one.
    EXPECT_TRUE(_tap->Seen[Rpc::GetAccount.Path].empty());
    EXPECT_EQ(Unlinks(), 1);
}

TEST_F(ProviderMigrationTest, ALinkThatThisDeviceNeverSawIsAdopted) {
    Play();
    EXPECT_TRUE(Cache()->GoogleReconcileCompleted);
    // Sent straight to the server, so the cache knows nothing of this link. Migrating adds the
    // provider to the cache without unlinking anything.
    Await(Client<GrpcAccountClient>().LinkGoogleAsync("valid:ada"));
    EXPECT_EQ(Await(Migrate()).Status, GoogleMigrationStatus::NotNeeded);
    EXPECT_EQ(Cache()->KnownProviders, Names{"GooglePlayGames"});
    EXPECT_EQ(Unlinks(), 0);
}

TEST_F(ProviderMigrationTest, WithoutATokenTheLinkStays) {
    LinkThroughTheOtherType("ada");
    // With no player there is no token. It has to be fetched before the unlink, or the account
    // would lose its link with nothing to replace it.
    _games->Player = "";
    EXPECT_EQ(Await(Migrate()).Status, GoogleMigrationStatus::Failed);
    EXPECT_TRUE(TakeError("Failed to get GooglePlayGames token"));
    EXPECT_EQ(Unlinks(), 0);
    EXPECT_EQ(Cache()->KnownProviders, Names{"GoogleSignIn"});
}

TEST_F(ProviderMigrationTest, ACancelledRelinkIsRememberedAsUnlinked) {
    LinkThroughTheOtherType("ada");
    const CancellationSource cancellation;
    // The relink comes after the unlink, so cancelling here catches the account with no Google
    // link.
    _tap->Answers[Rpc::LinkGoogleWithCode.Path] = [&](const UnaryCall&) -> Task<std::string> {
        cancellation.Cancel();
        throw OperationCancelled();
    };
    EXPECT_EQ(Await(Migrate(cancellation.Token())).Status, GoogleMigrationStatus::Failed);
    EXPECT_TRUE(TakeError("temporarily unlinked"));

    // Launches without signing in, so the cache is seen as the cancelled migration stored it.
    Launch();
    EXPECT_EQ(Cache()->LinkedGroups, Names{});
    EXPECT_EQ(Cache()->KnownProviders, Names{});
}

} // namespace
} // namespace Corvel::Backend
