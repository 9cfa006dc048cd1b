#include "backend/BackendTest.h"
#include "backend/client/transport/GrpcChannelFactory.h"
#include "backend/client/transport/RpcError.h"
#include "engine/net/Reachability.h"
#include "engine/runtime/Time.h"
#include "server/support/HoldingRelay.h"
#include "wire/Rpc.h"

#include <absl/base/internal/sysinfo.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace Corvel::Backend {
namespace {

/// Abseil reads the processor's frequency from a file the first time that one of its mutexes waits, and gRPC reads a
/// connect's errno after taking such a mutex: once a channel is open, that read has been made, and leaves the errno of
/// a connect under way as it was. (Each test runs in a process of its own, where nothing read it before.)
TEST(GrpcChannel, OnceAChannelIsOpenTheFirstMutexToWaitLeavesErrnoAsItWas) {
    const auto channel = GrpcChannelFactory::CreateChannel("https://127.0.0.1:1");
    errno = EINPROGRESS;
    absl::base_internal::NominalCPUFrequency();
    EXPECT_EQ(errno, EINPROGRESS);
}

/// A signed-in client whose server's process can stop (SIGSTOP) and go on again: a relay in front of it that takes
/// connections and says nothing while it is held, as the system does for a stopped process.
class HungServer : public BackendTest {
protected:
    HungServer() : _relay(Server::PortOf(_server.Url())) {
        Reachability::FollowDesktop();
        StartClient();
        SignIn();
        // What the sign-in sets off ends first, so that only the test's calls meet the stopped server.
        RunSeconds(3.f);
    }
    ~HungServer() override {
        Engine::Shutdown();
        Reachability::FollowDesktop(false);
        Reachability::ReportServiceAnswered();
    }

    void ConfigurePackages() override {
        Settings().DevServer = {fmt::format("https://127.0.0.1:{}", _relay.Number()), _server.Key()};
        Settings().ProdServer = Settings().DevServer;
    }

    /// A call that any server answers at once, refused for want of a session.
    static Task<std::string> Call() {
        return Service<NakamaServer>().GetChannel()->CallAsync(
            {.Path = Rpc::GetAccount.Path, .Deadline = Clock::Monotonic() + DeadlineSeconds});
    }

    /// How a call ended, and whether the connection took it as finding no server.
    struct Ending {
        RpcStatus Status = RpcStatus::OK;
        bool FoundNoServer = false;
        bool HeardNothing = false;
        double Seconds = 0;
    };
    static Ending EndOf(const Task<std::string>& call) {
        const double start = Clock::Monotonic();
        RunUntil([&] { return call.IsCompleted(); });
        const auto* error = ErrorAs<RpcError>(call.Failure());
        return {.Status = error ? error->Status() : RpcStatus::OK,
                .FoundNoServer = error && error->FoundNoServer(),
                .HeardNothing = error && error->HeardNothing(),
                .Seconds = Clock::Monotonic() - start};
    }

    static constexpr double DeadlineSeconds = 1.;
    Server::HoldingRelay _relay;
};

// One call that runs out of time may only have met a slow answer: the next goes out. Two in a row with nothing heard
// from the server are a server that has hung: said gone, the next fails at once, and once the server goes on it is
// found again by itself. The calls that ran out of time keep their status, since they may have landed.
TEST_F(HungServer, TwoCallsInARowThatHearNothingAreAServerGoneUntilItAnswersAgain) {
    for (const int silent : {1, 2}) {
        _relay.HoldAll();
        for (int call = 1; call <= silent; ++call) {
            const Ending ending = EndOf(Call());
            EXPECT_EQ(ending.Status, RpcStatus::DeadlineExceeded) << silent << " " << call;
            EXPECT_EQ(ending.FoundNoServer, call == 2) << silent << " " << call;
            // The first is no fault to warn of yet: the second, if it comes, is said once as the server gone.
            EXPECT_EQ(ending.HeardNothing, call == 1) << silent << " " << call;
        }
        _relay.Release();
        const Ending next = EndOf(Call());
        if (silent == 1) {
            EXPECT_EQ(next.Status, RpcStatus::Unauthenticated) << "a slow answer made the server count as gone";
            EXPECT_TRUE(Reachability::IsOnline());
            continue;
        }
        EXPECT_TRUE(next.FoundNoServer);
        EXPECT_EQ(next.Status, RpcStatus::Unavailable);
        EXPECT_LT(next.Seconds, DeadlineSeconds / 2) << "a call went out to a server that has hung";
        EXPECT_FALSE(Reachability::IsOnline());
        EXPECT_TRUE(RunUntil([] { return Reachability::IsOnline(); }, 20.f)) << "the server was not found again";
        EXPECT_EQ(EndOf(Call()).Status, RpcStatus::Unauthenticated);
    }
}

} // namespace
} // namespace Corvel::Backend
