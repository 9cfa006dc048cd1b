/*
 * Checks what happens when the server rejects the session: the client refreshes it, falls back on
 * signing in with the device, and replays the rejected call if the user is still the same. The
 * fixture signs in before each test body. Tests then expire tokens, delete the account or hold
 * back an answer, and compare the outcome with the server's call counts, the recovery diagnostics
 * and the failures collected from the event.
 */
#include "backend/client/ClientTest.h"
#include "backend/client/auth/AuthHelpers.h"
#include "backend/client/auth/SessionRecovery.h"
#include "backend/identity/IdentityService.h"
#include "wire/session.pb.h"

#include <string>
#include <vector>

namespace Corvel::Backend {
namespace {

class RecoveryTest : public ClientTest {
protected:
    // The members are initialised before this body runs, so the sign-in in _user is already over
    // and _failures collects later failures alone.
    RecoveryTest() {
        Api().Events().OnSessionRecoveryFailed.Subscribe(
            _listener.Get(), [this](const std::string& reason) { _failures.push_back(reason); });
    }

    // A thousand days outlast the refresh token too, whereas ExpireSessions leaves it usable.
    void ExpireBothTokens() { _server.Advance(1000 * 24 * 60 * 60); }

    static const SessionRecoveryDiagnostics& Diagnostics() { return Api().RecoveryDiagnostics(); }

    static void ExpectLastReplay(SessionReplayDebugResult result, const std::string& failure) {
        EXPECT_EQ(Diagnostics().LastReplayMethod, Rpc::GetAccount.Path);
        EXPECT_EQ(Diagnostics().LastReplayResult, result);
        EXPECT_EQ(Diagnostics().LastReplayFailure, failure);
    }

    void ExpectRejected(const Task<Account>& call) {
        EXPECT_EQ(StatusOf(call), RpcStatus::Unauthenticated);
        EXPECT_TRUE(TakeError("GetAccountAsync failed"));
    }

    std::string _user = SignIn();
    std::vector<std::string> _failures;
};

TEST_F(RecoveryTest, TenCallsRejectedTogetherShareOneRefresh) {
    // A first sign-in reads the account by itself.
    RunSeconds(0.5f);
    // Taken once the sign-in's own read is over, so the difference below counts the test's calls
    // alone.
    const int earlierCalls = _server.Calls(Rpc::GetAccount.Path);
    _server.ExpireSessions();
    std::vector<Task<Account>> calls;
    // Nothing is awaited between the calls, so they are all under way before the first rejection
    // is handled.
    for (int count = 0; count < 10; ++count) {
        calls.push_back(GetAccount());
    }
    for (const Task<Account>& call : calls) {
        EXPECT_EQ(Await(call).User->Id, _user);
    }
    EXPECT_EQ(_server.Calls(Rpc::SessionRefresh.Path), 1);
    // Ten rejected calls plus ten replays.
    EXPECT_EQ(_server.Calls(Rpc::GetAccount.Path) - earlierCalls, 20);
    EXPECT_EQ(Diagnostics().LastRecoveryPath, SessionRecoveryDebugPath::Refresh);
    EXPECT_FALSE(Diagnostics().IsRecoveryRunning);
    ExpectLastReplay(SessionReplayDebugResult::Succeeded, "");

    const std::string token = Api().AuthToken();
    Launch();
    SignIn();
    // The refreshed token was stored: a new launch restores it instead of fetching another.
    EXPECT_EQ(Api().AuthToken(), token);
}

TEST_F(RecoveryTest, ARejectedRefreshTokenFallsBackOnTheDevice) {
    ExpireBothTokens();
    EXPECT_EQ(Await(GetAccount()).User->Id, _user);
    // One from the fixture's sign-in, one from the recovery.
    EXPECT_EQ(_server.Calls(Rpc::AuthenticateDevice.Path), 2);
    EXPECT_TRUE(_failures.empty());
}

TEST_F(RecoveryTest, ACallIsNeverReplayedAsAnotherUser) {
    std::string announced;
    Api().Events().OnAuthenticationCompleted.Subscribe(_listener.Get(),
                                                       [&](const std::string& user, bool) { announced = user; });
    const std::string installation = Service<IdentityService>().GetInstallationId();
    // With the account gone the old user cannot come back, so the recovery ends in a new one.
    Await(Client<GrpcAccountClient>().DeleteAccountAsync());

    // The recovery itself succeeds, but its session belongs to someone else. Replaying would run
    // the call on the wrong account, so the caller gets the original rejection.
    ExpectRejected(GetAccount());
    EXPECT_NE(Api().UserId(), _user);
    EXPECT_EQ(announced, Api().UserId());
    EXPECT_NE(Service<IdentityService>().GetInstallationId(), installation);
    EXPECT_EQ(Diagnostics().LastRecoveryPath, SessionRecoveryDebugPath::DeviceAuthentication);
    ExpectLastReplay(SessionReplayDebugResult::RefusedIdentityMismatch, "Recovery changed the caller identity.");
}

TEST_F(RecoveryTest, AFailedRecoveryIsReportedOnceAndCallersGetTheirRejection) {
    // Closes the last way out: with both tokens expired, signing in with the device is all that is
    // left.
    NakamaAutoAuthSuppress::SetSuppressed(true);
    ExpireBothTokens();
    // Started before the other call is awaited, so that both share one recovery and one reported
    // failure.
    const Task<Account> other = GetAccount();
    ExpectRejected(GetAccount());
    EXPECT_EQ(StatusOf(other), RpcStatus::Unauthenticated);
    EXPECT_EQ(_failures, std::vector<std::string>{SessionRecovery::AutoAuthSuppressedFailureReason});
    // The fixture's own sign-in; the recovery made no attempt.
    EXPECT_EQ(_server.Calls(Rpc::AuthenticateDevice.Path), 1);
    EXPECT_EQ(Diagnostics().LastRecoveryPath, SessionRecoveryDebugPath::Failed);
    EXPECT_EQ(Diagnostics().LastRecoveryFailure, SessionRecovery::AutoAuthSuppressedFailureReason);
    ExpectLastReplay(SessionReplayDebugResult::Skipped, "Recovery returned no session.");
}

TEST_F(RecoveryTest, AnotherSessionsTokenIsNotRecovered) {
    // A token passed in explicitly is not the session's, so refreshing the session could not help
    // this call.
    ExpectRejected(Client<GrpcAccountClient>().GetAccountAsync({}, "not ours"));
    EXPECT_EQ(_server.Calls(Rpc::SessionRefresh.Path), 0);
}

TEST_F(RecoveryTest, AWaiterThatGivesUpLeavesTheFlightToTheOthers) {
    const CancellationSource impatient;
    const Task<SessionPtr> first = Api().EnsureFreshSessionAsync(impatient.Token());
    const Task<SessionPtr> second = Api().EnsureFreshSessionAsync();
    // Ends the first caller's wait, not the refresh that the second one shares.
    impatient.Cancel();
    EXPECT_EQ(Await(second)->UserId, _user);
    EXPECT_EQ(first.Status(), TaskStatus::Cancelled);
}

TEST_F(RecoveryTest, ARefreshThatALogoutOvertookInstallsNothing) {
    const CompletionSource<std::string> late;
    // Keeps the refresh open until the logout has gone through.
    _tap->Answers[Rpc::SessionRefresh.Path] = Tap::HoldUntil(late);
    const Task<SessionPtr> flight = Api().EnsureFreshSessionAsync();
    const Task<> logout = Api().LogoutAsync();
    ASSERT_TRUE(RunUntil([] { return !Api().IsUserAuthenticated(); }));

    Wire::Session answer;
    // A valid answer for the same user, so nothing but the logout can be the reason to drop it.
    answer.set_token("late");
    answer.set_user_id(_user);
    late.TrySetResult(answer.SerializeAsString());
    // The overtaken caller gets null, neither a session nor an exception, and no failure is
    // announced.
    EXPECT_EQ(Await(flight), nullptr);
    Await(logout);
    EXPECT_FALSE(Api().IsUserAuthenticated());
    EXPECT_TRUE(_failures.empty());
    // What the logout overtook leaves no trace for the next session.
    EXPECT_FALSE(Diagnostics().IsRecoveryRunning);
    EXPECT_EQ(Diagnostics().LastRecoveryPath, SessionRecoveryDebugPath::None);
}

TEST_F(RecoveryTest, AModulesCallDuringTheSignInCanBeRecovered) {
    ExpireBothTokens();
    Launch();
    // Holds the session's own first call, which nothing would recover.
    _tap->Answers[Rpc::OnSessionInit.Path] = Tap::Reply("");
    Task<Account> call;
    Api().Events().OnPostAuthentication.Subscribe(_listener.Get(), [&](const auto&...) {
        call = GetAccount();
        // The sign-in waits here for the call, so a recovery that waited for the sign-in in turn
        // would never end and would run into the five-second limit below.
        return BackendWaits::Ended(call);
    });
    Await(Api().InitializeAsync(), 5.f);
    EXPECT_EQ(call.Result().User->Id, _user);
}

} // namespace
} // namespace Corvel::Backend
