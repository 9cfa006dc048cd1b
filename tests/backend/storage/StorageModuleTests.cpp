/*
 * Runs storage as the assembled client sets it up, with real sign-ins, logouts, restarts and
 * application events instead of an isolated device. ConfigurePackages writes the settings before
 * the client starts, and the tests then reach the service through StorageModule. Signing in is
 * expected to lead to a synchronisation, pausing or quitting to save dirty objects, and logging
 * out to leave nothing behind that a later flush could send.
 */
#include "backend/BackendTest.h"
#include "backend/client/adapters/GrpcAccountClient.h"
#include "backend/identity/IdentityService.h"
#include "backend/identity/linking/LinkedAuthProvidersCache.h"
#include "backend/storage/StorageModule.h"
#include "backend/storage/StorageService.h"
#include "backend/storage/model/StorageKeyValueStore.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Application.h"
#include "sdk/core/utils/Extensions.h"
#include "wire/Rpc.h"

namespace Corvel::Backend {
namespace {

class StorageInThePackage : public BackendTest {
protected:
    void ConfigurePackages() override {
        // Read from _autoSync as the client is configured, so a test that wants another value must
        // set it before StartClient.
        CloudStorageSettings::Load()->AutoSyncOnAuth = _autoSync;
        CloudStorageSettings::Load()->EnableAutomaticBacking = true;
    }

    // Asks the module anew at each call, so after a RestartClient the tests do not hold on to the
    // previous service. The reference cast throws if the module supplies another implementation.
    static StorageService& Storage() { return dynamic_cast<StorageService&>(*StorageModule::Api()); }
    static Ref<StorageKeyValueStore> Store() { return Await(Storage().LoadAsync<StorageKeyValueStore>()); }

    void SignInAndSync() {
        SignIn();
        ASSERT_EQ(Await(Storage().WaitUntilSyncedAsync()), SyncWaitResult::Synced);
    }

    static void Change(int coins) {
        // Store is called twice here, and the mark fits the change only because both calls return
        // the same cached instance.
        Store()->IntValues["coins"] = coins;
        Storage().MarkDirty(*Store());
    }

    bool _autoSync = true;
};

TEST_F(StorageInThePackage, SigningInSynchronisesAndLoggingOutWipes) {
    StartClient();
    SignInAndSync();
    Change(5);
    EXPECT_EQ(Await(Storage().FlushDirtyNow()).Status, FlushStatus::Success);

    const auto linked = Await(Storage().LoadAsync<LinkedAuthProvidersCache>());
    linked->LinkedGroups = {"Email"};
    // The service is synchronised at this point, so SuccessLocalOnly comes from the type itself:
    // the linked providers stay on the device, in an encrypted file.
    EXPECT_EQ(Await(Storage().Flush(linked)).Status, FlushStatus::SuccessLocalOnly);
    const auto file = Paths::Data("CloudStorage/" + Sdk::Extensions::ToSha1("linkedauthproviders") + ".dat");
    EXPECT_TRUE(Sdk::StoredFileFormat::IsEncrypted(Files::Read(file)));

    // Clears local data without a logout. The old instances are dead afterwards, but the 5 coins
    // were flushed earlier and come back from the server.
    Await(Api().Events().OnClearLocalData.InvokeAllAsync());
    EXPECT_TRUE(linked->IsDeleted());
    EXPECT_EQ(Store()->IntValues["coins"], 5);

    // With the device identity reset, the next sign-in leads to a different account, so an empty
    // store is right there.
    Await(Api().LogoutAsync({}, false, /*resetDeviceIdentity=*/true));
    EXPECT_TRUE(Files::List(file.parent_path()).empty());
    SignInAndSync();
    EXPECT_TRUE(Store()->IntValues.empty());
}

TEST_F(StorageInThePackage, EachLaunchOfEitherDeviceContinuesFromTheOthersLastWrite) {
    // This client is started just to learn the second device's id. Linking that id to the first
    // one's account makes both sign in to the same account below.
    StartClient("second");
    const std::string secondDeviceId = Service<IdentityService>().GetDeviceId(Settings());
    RestartClient("first");
    SignIn();
    Await(Client<GrpcAccountClient>().LinkDeviceAsync(secondDeviceId));

    for (int launch = 0; launch < 4; ++launch) {
        RestartClient(launch % 2 ? "second" : "first");
        const auto loadedBeforeSigningIn = Store();
        SignInAndSync();
        // The object was loaded before the sign-in and must be updated in place by the
        // synchronisation. Launch 0 reads 0 and flushes 1 on the first device, launch 1 reads 1
        // and flushes 2 on the second, and launch 2 must find 2 on the first, although that device
        // last wrote 1.
        EXPECT_EQ(loadedBeforeSigningIn->IntValues["coins"]++, launch);
        EXPECT_EQ(Await(Storage().Flush(loadedBeforeSigningIn)).Status, FlushStatus::Success);
    }
}

TEST_F(StorageInThePackage, PausingAndQuittingSaveWhatIsDirty) {
    StartClient();
    SignInAndSync();
    Change(5);
    Application::SetPaused(true);
    Application::SetPaused(false);
    EXPECT_TRUE(RunUntil([&] { return _server.Calls(Rpc::SyncedStoragePutObjectsAtomic.Path) == 1; }));
    // The call is counted at the server; some more frames let the client take in the answer before
    // the next change.
    RunFrames(5);

    Change(6);
    // No flush is requested for the 6. It has to be saved while the old client closes, and it is
    // read back without signing in.
    RestartClient();
    EXPECT_EQ(Store()->IntValues["coins"], 6);
}

TEST_F(StorageInThePackage, AfterALogoutPuttingTheGameAwayFlushesNothingAndIsNoFailure) {
    StartClient();
    SignInAndSync();
    Change(5);
    Await(Api().LogoutAsync());
    ASSERT_TRUE(Storage().IsShutDown());
    // Counted after the logout, so that a put made by the logout itself does not matter.
    const int puts = _server.Calls(Rpc::SyncedStoragePutObjectsAtomic.Path);
    Application::SetPaused(true);
    Application::SetPaused(false);
    Application::SetFocused(false);
    RunFrames(5);
    EXPECT_EQ(_server.Calls(Rpc::SyncedStoragePutObjectsAtomic.Path), puts);
    // The fixture fails a test that logged an error.
}

TEST_F(StorageInThePackage, WithoutAutomaticSynchronisationTheGameMakesTheFirst) {
    _autoSync = false;
    StartClient();
    SignIn();
    RunFrames(10);
    EXPECT_FALSE(Storage().IsSynced());

    Await(Storage().SynchronizeAsync());
    Await(Api().LogoutAsync());
    // Automatic synchronisation is still off, yet this sign-in is expected to synchronise by
    // itself: just the first one is left to the game.
    SignInAndSync();
}

} // namespace
} // namespace Corvel::Backend
