/*
 * Follows the client through whole launches against a test server: first sign-in, restored and
 * refreshed sessions, outages, refusals, logout and package shutdown. SignIn gives back the user
 * id, so comparing two results tells whether a launch kept its account. _server.Calls adds up over
 * launches, while _tap->Seen starts afresh with each and also records attempts that found the
 * server stopped; _tap->Answers replaces or holds back single answers. The last two fixtures
 * configure the package themselves, for automatic sign-in and for trace logs.
 */
#include "backend/client/ClientTest.h"
#include "backend/client/auth/AuthHelpers.h"
#include "backend/client/package/NakamaPackage.h"
#include "backend/identity/IdentityService.h"
#include "backend/identity/sticky/StickyIdFile.h"
#include "engine/async/Waits.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "sdk/core/diagnostics/DiagnosticsService.h"
#include "sdk/core/storage/IKeychainService.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvel::Backend {
namespace {

class SignInTest : public ClientTest {
protected:
    int SignIns() const { return _server.Calls(Rpc::AuthenticateDevice.Path); }
    int Refreshes() const { return _server.Calls(Rpc::SessionRefresh.Path); }
};

TEST_F(SignInTest, TheFirstLaunchSignsInOnceAndAnnouncesInOrder) {
    std::vector<std::string> heard;
    NakamaApiEvents& events = Api().Events();
    events.OnInitFinished.Subscribe(_listener.Get(), [&] { heard.push_back("finished"); });
    events.OnPostAuthentication.Subscribe(_listener.Get(), [&](const std::string&, bool recovered, CancellationToken) {
        heard.push_back(recovered ? "recovered" : "new");
        // One second longer than a subscriber is given. The sign-in logs it and goes on instead of
        // waiting.
        return Wait::UnscaledSeconds(31.f);
    });
    events.OnAuthenticationCompleted.Subscribe(_listener.Get(),
                                               [&](const std::string& user, bool) { heard.push_back(user); });

    // A second call during the start gets the same task, not a second start.
    EXPECT_EQ(Api().InitializeAsync(), Api().InitializeAsync());
    const std::string user = SignIn();
    EXPECT_EQ(SignIn(), user);
    // Being ready to start comes first, then the modules, and the completed sign-in is announced
    // last.
    EXPECT_EQ(heard, (std::vector<std::string>{"finished", "new", user}));
    EXPECT_TRUE(WasLogged("subscriber still running after 30000ms"));
    EXPECT_EQ(SignIns(), 1);
    EXPECT_EQ(_server.Calls(Rpc::OnSessionInit.Path), 1);
    EXPECT_EQ(_server.Log(), "");

    // The echo goes out bare, the device sign-in carries the server key, and later calls have an
    // authorization entry in front, which puts the platform at index 2.
    EXPECT_TRUE(_tap->Seen[Rpc::Echo.Path].at(0).Entries().empty());
    EXPECT_TRUE(_tap->Seen[Rpc::AuthenticateDevice.Path].at(0).Entries().at(0).second.starts_with("Basic "));
    EXPECT_EQ(_tap->Seen[Rpc::OnSessionInit.Path].at(0).Entries().at(2), CallMetadata::Entry("platform", "android"));
}

TEST_F(SignInTest, ALaterLaunchRestoresRefreshesOrSignsInByTheAgeOfItsTokens) {
    const std::string user = SignIn();
    struct Case {
        TimeSpan Pause;
        int Refreshes;
        int SignIns;
    };
    // The counts are running totals. After a minute the stored token still serves; after a day one
    // refresh is enough; after a thousand days the refresh is tried, making two, and its refusal
    // leads to the second device sign-in.
    for (const Case& each : {Case{TimeSpan::FromMinutes(1), 0, 1}, Case{TimeSpan::FromDays(1), 1, 1},
                             Case{TimeSpan::FromDays(1000), 2, 2}}) {
        PassTime(each.Pause);
        Launch();
        EXPECT_EQ(SignIn(), user);
        EXPECT_EQ(Refreshes(), each.Refreshes);
        EXPECT_EQ(SignIns(), each.SignIns);
    }
}

TEST_F(SignInTest, AStoredSessionIsRestoredWithoutAnErrorWhileTheServerIsDown) {
    const std::string user = SignIn();
    _server.Stop();
    Launch();
    // The stored session is accepted without hearing from the server.
    EXPECT_EQ(SignIn(), user);

    _server.Start();
    EXPECT_EQ(Await(GetAccount()).User->Id, user);
    // The first call belongs to the original sign-in. The second is the restored session's, which
    // keeps trying until the server is back.
    EXPECT_TRUE(RunUntil([this] { return _server.Calls(Rpc::OnSessionInit.Path) == 2; }, 10.f));
}

TEST_F(SignInTest, ARestoredSessionThatTheServerRefusesAtItsStartIsNoError) {
    // As when another computer merged this account into its own while this game was closed.
    const std::string user = SignIn();
    Launch();
    _tap->Answers[Rpc::OnSessionInit.Path] = Tap::Refuse(RpcStatus::Unauthenticated);
    EXPECT_EQ(SignIn(), user);
    EXPECT_TRUE(RunUntil([this] { return WasLogged("OnSessionInit refused the session"); }, 5.f));
    // Seen covers this launch alone, so the call of the first sign-in is not in it.
    EXPECT_EQ(_tap->Seen[Rpc::OnSessionInit.Path].size(), 1u) << "a refused session is not asked again";
}

TEST_F(SignInTest, TheAccountOutlastsTheSaveAndBelongsToOneDevice) {
    const std::string user = SignIn();
    using std::filesystem::perms;
    // The id gives access to the account, so other users of the machine may not read the file.
    EXPECT_EQ(std::filesystem::status(StickyIdFile::DefaultPath()).permissions(),
              perms::owner_read | perms::owner_write);

    // Read before the next launch, so that it names the first device's directory.
    const std::filesystem::path save = Paths::DataDirectory();
    Launch("second");
    EXPECT_NE(SignIn(), user);
    // With the save gone, the same user can return only through the id file, which lies outside
    // it.
    Files::Delete(save);
    Launch();
    EXPECT_EQ(SignIn(), user);
}

TEST_F(SignInTest, AnUnreadableDeviceIdIsNeverReplaced) {
    // A directory in place of the file exists but cannot be read as one. A new id here would cut
    // the player off from the account, so the start fails instead and nothing is sent.
    Files::CreateDirectories(StickyIdFile::DefaultPath());
    EXPECT_EQ(Await(Api().InitializeAsync()).Result, NakamaInitResult::ConnectionFailed);
    EXPECT_TRUE(TakeError("No id is minted"));
    EXPECT_EQ(SignIns(), 0);
}

TEST_F(SignInTest, ADamagedDeviceIdIsSetAsideAndTheDeviceSignsInAfresh) {
    std::string garbled(600, '\0');
    // A fixed pattern, cut to one byte: index 0 gives 11, index 1 gives 48, index 7 gives 270 and
    // so 14. Being repeatable, it can be compared with the copy set aside.
    for (std::size_t index = 0; index < garbled.size(); ++index) {
        garbled[index] = static_cast<char>(index * 37 + 11);
    }
    Files::Replace(StickyIdFile::DefaultPath(), garbled);
    EXPECT_FALSE(SignIn().empty());
    // Unlike an unreadable file, this one was read and found damaged, so a new id may replace it
    // once the old bytes are kept.
    EXPECT_EQ(Files::Read(StickyIdFile::DefaultPath().string() + ".damaged"), garbled);
    EXPECT_NE(Files::Read(StickyIdFile::DefaultPath()), garbled);
    EXPECT_TRUE(WasLogged("The id was damaged"));
}

TEST_F(SignInTest, RetriesEndAsAnOutageOrAsARefusal) {
    _server.Stop();
    const Task<NakamaInitEventArgs> run = Api().InitializeAsync();
    // The start counts as finished while its task still retries in the background, so a game need
    // not wait for the outage to end.
    EXPECT_TRUE(RunUntil([] { return Api().IsInitFinished(); }, 1.f));
    EXPECT_TRUE(run.IsPending());
    EXPECT_EQ(Await(run, 90.f).Result, NakamaInitResult::ConnectionFailed);
    EXPECT_EQ(run.Result().ErrorCode, "NetworkUnavailable");
    // One first attempt and five retries. With MaxAuthRetries at 0, as below, a single attempt
    // remains.
    EXPECT_EQ(_tap->Seen[Rpc::AuthenticateDevice.Path].size(), 6u);

    _server.Start();
    Launch();
    // The server is up and refuses the key, so the result is a failed authentication rather than a
    // failed connection.
    Settings().DevServer.serverKey = "wrong";
    Settings().MaxAuthRetries = 0;
    EXPECT_EQ(Await(Api().InitializeAsync()).Result, NakamaInitResult::AuthenticationFailed);
    EXPECT_TRUE(TakeError("failed after 1 attempt(s)"));
}

TEST_F(SignInTest, AStartThatFailedOfflineRunsAgainOnReconnecting) {
    Settings().MaxAuthRetries = 0;
    Reachability::SetOnline(false);
    _server.Stop();
    RunSeconds(3.f);
    EXPECT_EQ(Await(Api().InitializeAsync()).Result, NakamaInitResult::ConnectionFailed);

    // The server has to be up before the network is reported back, since that report sets off the
    // new start. Nothing here calls InitializeAsync again.
    _server.Start();
    Reachability::SetOnline(true);
    EXPECT_TRUE(RunUntil([] { return Api().IsUserAuthenticated(); }, 5.f));
}

TEST_F(SignInTest, NoSecondSignInStartsWhileAnAbandonedOneRuns) {
    // Shorter than the held sign-in, so the start gives up while its request is still open.
    Settings().InitTimeoutMs = 1'000;
    const CompletionSource<std::string> stuck;
    _tap->Answers[Rpc::AuthenticateDevice.Path] = Tap::HoldUntil(stuck);
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(Await(Api().InitializeAsync()).ErrorMessage,
                  "A previous device authentication is still finishing; retry later.");
    }
    // The second run saw the open request and sent none of its own. Two at once could finish in
    // either order.
    EXPECT_EQ(_tap->Seen[Rpc::AuthenticateDevice.Path].size(), 1u);

    // Lifted before the stuck request ends, so that the next sign-in reaches the real server.
    _tap->Answers.clear();
    stuck.TrySetCancelled();
    SignIn();
}

TEST_F(SignInTest, AFailingModuleFailsTheSignInButStopsNoOther) {
    bool hasOtherRun = false;
    bool wasCompleted = false;
    NakamaApiEvents& events = Api().Events();
    // Subscribed first, so the other module running shows that the failure did not break off the
    // round.
    events.OnPostAuthentication.Subscribe(_listener.Get(),
                                          [](const auto&...) -> Task<> { throw std::runtime_error("broken module"); });
    events.OnPostAuthentication.Subscribe(_listener.Get(), [&](const auto&...) {
        hasOtherRun = true;
        return Task<>();
    });
    events.OnAuthenticationCompleted.Subscribe(_listener.Get(), [&](const auto&...) { wasCompleted = true; });

    EXPECT_EQ(Await(Api().InitializeAsync()).Result, NakamaInitResult::AuthenticationFailed);
    EXPECT_TRUE(TakeError("broken module"));
    EXPECT_TRUE(hasOtherRun);
    // Completion is not announced once a module has failed, even though the server accepted the
    // sign-in.
    EXPECT_FALSE(wasCompleted);
}

TEST_F(SignInTest, LogoutsAreSharedAndOutwaitNoSubscriber) {
    CancellationToken userScope;
    // Keeps the token handed to modules, which must be cancelled when the user's session ends.
    Api().Events().OnPostAuthentication.Subscribe(_listener.Get(),
                                                  [&](const std::string&, bool, CancellationToken scope) {
                                                      userScope = scope;
                                                      return Task<>();
                                                  });
    // Far longer than the six seconds allowed for the logout below, which must go on without it.
    Api().Events().OnPreLogout.Subscribe(_listener.Get(),
                                         [](CancellationToken) { return Wait::UnscaledSeconds(100.f); });
    const std::string user = SignIn();
    const std::string deviceId = Service<IdentityService>().GetStickyId();

    const Task<> logout = Api().LogoutAsync({}, /*suppressAutoAuthUntilExplicitLogin=*/true);
    // Joins the logout under way, yet its request to reset the device still counts. The checks
    // below find both wishes met: a new sticky id from this call and the suppression from the
    // first.
    EXPECT_EQ(Api().LogoutAsync({}, false, /*resetDeviceIdentity=*/true), logout);
    Await(logout, 6.f);
    EXPECT_FALSE(Api().IsUserAuthenticated());
    EXPECT_TRUE(userScope.IsCancelled());
    EXPECT_FALSE(Service<Sdk::IKeychainService>().HasKey("nakama.refresh_token"));
    EXPECT_NE(Service<IdentityService>().GetStickyId(), deviceId);
    EXPECT_TRUE(NakamaAutoAuthSuppress::IsSuppressed());

    // The new device id leads to a new user, and an explicit sign-in lifts the suppression.
    EXPECT_NE(SignIn(), user);
    EXPECT_FALSE(NakamaAutoAuthSuppress::IsSuppressed());
}

TEST_F(SignInTest, ThePackageLeavesNothingBehindAndCanStartAgain) {
    const std::string user = SignIn();
    NakamaPackage& package = NakamaPackage::RegisterPackage();
    // The package is already running, and a second start without a shutdown is refused.
    EXPECT_THROW(package.Initialize(), std::logic_error);

    // Left open across the shutdown: it has to end one way or another, not hang on a client that
    // is gone.
    const Task<Account> inFlight = GetAccount();
    package.Shutdown();
    Await(package.ShutdownCompletion());
    EXPECT_TRUE(RunUntil([&] { return inFlight.IsCompleted(); }, 1.f));
    EXPECT_FALSE(Sdk::QuorvinTallixServices::IsRegistered<NakamaApiService>());

    package.Initialize();
    // The same user again, so the shutdown cleared the services but not the stored account.
    EXPECT_EQ(SignIn(), user);
}

class AutomaticSignInTest : public BackendTest {
    void ConfigurePackages() override {
        Settings().AutoAuth = true;
        NakamaPackage::RegisterPackage();
    }
};

TEST_F(AutomaticSignInTest, StaysOffAfterALogoutThatAskedForIt) {
    // Returns early on success. For the negative check it runs out the whole second, giving an
    // unwanted sign-in time to show itself.
    const auto signsIn = [] { return RunUntil([] { return Api().IsUserAuthenticated(); }, 1.f); };
    StartClient();
    EXPECT_TRUE(signsIn());
    RunSeconds(1.f);
    Await(Api().LogoutAsync({}, /*suppressAutoAuthUntilExplicitLogin=*/true));
    RestartClient();
    // The suppression is stored, so it outlasts the restart although AutoAuth is still on.
    EXPECT_FALSE(signsIn());
}

// Turns logging up as far as debug, since a quiet log would hold no secret to find.
class TracedSignInTest : public BackendTest {
    void ConfigurePackages() override {
        Settings().EnableTraceLogs = true;
        Service<Sdk::DiagnosticsService>().Verbosity = Sdk::LogVerbosity::Debug;
    }
};

TEST_F(TracedSignInTest, NoSecretReachesTheLog) {
    StartClient();
    SignIn();
    const std::string password = "correct horse";
    const std::string address = "ann@example.org";
    Await(Client<GrpcAccountClient>().LinkEmailRequestCodeAsync(address));
    Await(Client<GrpcAccountClient>().LinkEmailAsync(address, password, _server.EmailCode(address)));
    // The secrets are collected before the logout, which removes the tokens from the client.
    const SessionPtr session = Await(Api().EnsureFreshSessionAsync());
    const std::string deviceId = Service<IdentityService>().GetStickyId();
    Await(Api().LogoutAsync());

    // Shows that detailed lines were really written; without it the checks below would pass on an
    // empty log.
    EXPECT_TRUE(WasLogged("QnParams: AppVersion="));
    for (const std::string& secret : {password, session->Token, session->RefreshToken, deviceId, _server.Key()}) {
        EXPECT_FALSE(WasLogged(secret)) << secret;
    }
}

} // namespace
} // namespace Corvel::Backend
