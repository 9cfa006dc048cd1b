#include "backend/client/ClientTest.h"
#include "backend/client/auth/UpdateCheckCache.h"
#include "engine/runtime/Application.h"
#include "wire/session.pb.h"

#include <optional>
#include <vector>

namespace Corvel::Backend {
namespace {

class Wall final : public Object, public IUpdateCheckResolver {
public:
    Task<UpdateCheckResolution> Resolve(UpdateCheckResponse, CancellationToken) override {
        ++Shown;
        return Answer.GetTask();
    }

    void Lift() override { ++Lifted; }

    CompletionSource<UpdateCheckResolution> Answer;
    int Shown = 0;
    int Lifted = 0;
};

class UpdateCheckTest : public ClientTest {
protected:
    UpdateCheckTest() { UpdateCheckResolverRegistry::Register(_wall); }

    void ServerSays(Wire::UpdateCheckAction action) {
        Wire::UpdateCheckResponse response;
        response.set_action(action);
        response.set_update_url("https://corvel.invalid/get");
        _tap->Answers[Rpc::UpdateCheck.Path] = Tap::Reply(response.SerializeAsString());
    }

    static NakamaInitResult Start() { return Await(Api().InitializeAsync()).Result; }

    /// A new start of the client, which has its own question to ask.
    void Relaunch() {
        Launch();
        UpdateCheckResolverRegistry::Register(_wall);
    }

    Ref<Wall> _wall = MakeRef<Wall>();
};

// The wall stands for the rest of the run: the retries of the start-up answer it without asking, and nothing signs in.
TEST_F(UpdateCheckTest, AForcedUpdateBlocksBehindOneWallUntilANewStartFindsItLifted) {
    ServerSays(Wire::UpdateCheckForce);
    EXPECT_EQ(Await(Api().InitializeAsync()).ErrorMessage,
              "Forced update required by server. Update URL: https://corvel.invalid/get");
    EXPECT_EQ(Start(), NakamaInitResult::UpdateRequired);
    PassTime(TimeSpan::FromHours(1));
    EXPECT_EQ(Start(), NakamaInitResult::UpdateRequired);
    EXPECT_EQ(_tap->Seen[Rpc::UpdateCheck.Path].size(), 1u);
    EXPECT_FALSE(UpdateCheckCache::TryRead("0.0.1"));
    EXPECT_EQ(_wall->Shown, 1);
    EXPECT_TRUE(_tap->Seen[Rpc::AuthenticateDevice.Path].empty());

    // The next start has only the kept answer, now stale, while its server fails.
    Relaunch();
    _tap->Answers[Rpc::UpdateCheck.Path] = Tap::Refuse(RpcStatus::Internal);
    EXPECT_EQ(Start(), NakamaInitResult::UpdateRequired);
    EXPECT_TRUE(TakeError("Update check call failed"));
    EXPECT_FALSE(Api().IsUserAuthenticated());

    Relaunch();
    EXPECT_EQ(Start(), NakamaInitResult::Success);
    EXPECT_FALSE(UpdateCheckCache::TryRead(Application::Version));
}

// A server that cannot be reached at the check, and answers the sign-in's later try: no session, stored or new, comes
// up before it has said whether this version may play.
TEST_F(UpdateCheckTest, NoSessionComesUpBeforeTheServerHasAnsweredTheCheck) {
    for (const bool isPlayed : {false, true}) {
        SCOPED_TRACE(isPlayed ? "a stored session" : "a first start");
        Relaunch();
        if (isPlayed) {
            SignIn();
            Relaunch();
        }
        _tap->Answers[Rpc::UpdateCheck.Path] = Tap::Refuse(RpcStatus::Unavailable);
        const Task<NakamaInitEventArgs> start = Api().InitializeAsync();
        ASSERT_TRUE(RunUntil([&] { return _tap->Seen[Rpc::UpdateCheck.Path].size() >= 3; }, 60.f));
        EXPECT_FALSE(Api().IsUserAuthenticated());
        ServerSays(Wire::UpdateCheckForce);
        EXPECT_EQ(Await(start).Result, NakamaInitResult::UpdateRequired);
        EXPECT_FALSE(Api().IsUserAuthenticated());
        EXPECT_TRUE(_tap->Seen[Rpc::AuthenticateDevice.Path].empty());
        EXPECT_TRUE(_tap->Seen[Rpc::SessionRefresh.Path].empty());
        EXPECT_EQ(_wall->Shown, 1);
        UpdateCheckCache::Clear();
        _wall->Shown = 0;
    }
}

// A recommendation kept from the last start used to be replayed without asking, so a server that had since raised its
// lowest version reached no player until the kept answer ran out. Each start asks; a forced update kept from the last
// one stands at once all the same, until the server, asked, lifts it: the wall goes and that start signs in.
TEST_F(UpdateCheckTest, EachStartAsksTheServerAndAKeptAnswerStandsInOnlyForAWallOrAServerAway) {
    ServerSays(Wire::UpdateCheckRecommend);
    _wall->Answer.TrySetResult(UpdateCheckResolution::Proceed);
    EXPECT_EQ(Start(), NakamaInitResult::Success);
    ASSERT_TRUE(UpdateCheckCache::TryRead(Application::Version));

    Relaunch();
    ServerSays(Wire::UpdateCheckForce);
    _wall->Answer = {};
    EXPECT_EQ(Start(), NakamaInitResult::UpdateRequired);
    EXPECT_EQ(_tap->Seen[Rpc::UpdateCheck.Path].size(), 1u) << "the kept recommendation was replayed instead";
    EXPECT_TRUE(_tap->Seen[Rpc::AuthenticateDevice.Path].empty());

    // The server, asked again, still forces: the kept wall stands, and nothing signs in.
    Relaunch();
    ServerSays(Wire::UpdateCheckForce);
    const int shown = _wall->Shown;
    EXPECT_EQ(Start(), NakamaInitResult::UpdateRequired);
    EXPECT_EQ(_wall->Shown, shown + 1);
    EXPECT_EQ(_wall->Lifted, 0);
    EXPECT_EQ(_tap->Seen[Rpc::UpdateCheck.Path].size(), 1u);
    EXPECT_TRUE(_tap->Seen[Rpc::AuthenticateDevice.Path].empty());

    // It has lifted it: the kept wall stood at once, and goes as the server says so; that same start signs in.
    Relaunch();
    ServerSays(Wire::UpdateCheckNone);
    EXPECT_EQ(Start(), NakamaInitResult::Success) << "a lifted update still walled the start";
    EXPECT_EQ(_wall->Shown, shown + 2) << "the kept wall stands at once";
    EXPECT_EQ(_wall->Lifted, 1);
    EXPECT_FALSE(UpdateCheckCache::TryRead(Application::Version));
    EXPECT_TRUE(Api().IsUserAuthenticated());

    Relaunch();
    EXPECT_EQ(Start(), NakamaInitResult::Success);
    EXPECT_EQ(_wall->Shown, shown + 2);

    // A kept recommendation with the server away: it is asked, and then the kept answer is shown.
    _wall->Answer = {};
    _wall->Answer.TrySetResult(UpdateCheckResolution::Block);
    Relaunch();
    ServerSays(Wire::UpdateCheckRecommend);
    EXPECT_EQ(Start(), NakamaInitResult::UpdateRequired);
    Relaunch();
    _tap->Answers[Rpc::UpdateCheck.Path] = Tap::Refuse(RpcStatus::Unavailable);
    const int asked = _wall->Shown;
    EXPECT_EQ(Start(), NakamaInitResult::UpdateRequired);
    EXPECT_EQ(_wall->Shown, asked + 1);
    EXPECT_GE(_tap->Seen[Rpc::UpdateCheck.Path].size(), 1u);
}

TEST_F(UpdateCheckTest, AServerThatRefusesTheKeyIsNoFaultOfTheGame) {
    // The sign-in meets the same refusal and says so; the check itself logs no error.
    _tap->Answers[Rpc::UpdateCheck.Path] = Tap::Refuse(RpcStatus::Unauthenticated);
    EXPECT_EQ(Start(), NakamaInitResult::Success);
    EXPECT_EQ(_tap->Seen[Rpc::UpdateCheck.Path].size(), 1u);
    EXPECT_EQ(_wall->Shown, 0);
}

TEST_F(UpdateCheckTest, ARecommendedUpdateIsTheResolversToDecide) {
    ServerSays(Wire::UpdateCheckRecommend);
    _wall->Answer.TrySetResult(UpdateCheckResolution::Block);
    EXPECT_EQ(Start(), NakamaInitResult::UpdateRequired);
    _wall->Answer = {};
    _wall->Answer.TrySetResult(UpdateCheckResolution::Proceed);
    EXPECT_EQ(Start(), NakamaInitResult::Success);
}

TEST_F(UpdateCheckTest, AnEntryIsFreshForTheShorterOfItsTwoLives) {
    struct Case {
        int Age;
        std::optional<int> Written;
        int Setting;
        bool IsFresh;
    };
    for (const Case& each : std::vector<Case>{{59, 60, 60, true},
                                              {60, 60, 60, false},
                                              {10, 60, 10, false},
                                              {10, 10, 60, false},
                                              {1, 60, 0, false},
                                              {999, 0, 0, true},
                                              {0, {}, 60, false}}) {
        const UpdateCheckCacheEntry entry{{}, DateTime::UtcNow().AddMinutes(-each.Age), each.Written};
        EXPECT_EQ(entry.IsFresh(each.Setting), each.IsFresh) << each.Age << " of " << each.Setting;
    }
}

} // namespace
} // namespace Corvel::Backend
