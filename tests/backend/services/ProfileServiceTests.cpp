/*
 * Checks the profile, presence and feature services mainly by counting calls: which are shared,
 * answered from the cache, repeated or dropped. An answer scripted in _tap takes the place of the
 * server's, so such a call shows in _tap->Seen but not in _server.Calls, and the expected counts
 * rest on this. Tests move time forward themselves to reach the end of a cache lifetime or the
 * next heartbeat.
 */
#include "backend/client/ClientTest.h"
#include "backend/identity/IdentityService.h"
#include "backend/services/features/FeatureInstanceService.h"
#include "backend/services/profile/PlayerProfileService.h"
#include "backend/services/profile/PresenceService.h"

#include <map>
#include <string>
#include <string_view>

namespace Corvel::Backend {
namespace {

class ProfileServiceTest : public ClientTest {
protected:
    static PlayerProfileService& Profiles() { return Service<PlayerProfileService>(); }
    // Goes through the normal read, so it also shows whether the cache could answer: the call
    // count stays the same if it did.
    static std::string OwnName() { return Await(Profiles().GetPlayerProfileAsync()).Value()->DisplayName.value(); }
    int Pings() const { return _server.Calls(Rpc::PresencePing.Path); }
};

TEST_F(ProfileServiceTest, ReadsShareACallThatEndsOnlyWhenAllGiveUp) {
    EXPECT_EQ(Await(Profiles().GetPlayerProfileAsync()).GetError().Code, PlayerProfileError::NotReady);
    const std::string user = SignIn();
    const CancellationSource impatient;
    const auto first = Profiles().GetPlayerProfileAsync(impatient.Token());
    const auto second = Profiles().GetPlayerProfileAsync();
    // The second reader still wants the shared call, so it goes on, and even the reader that
    // cancelled gets the profile.
    impatient.Cancel();
    EXPECT_EQ(Await(first).Value().value().Id, user);
    EXPECT_TRUE(Await(second).IsSuccess());
    // Result() is read without awaiting, so the cached profile has to be there at once, even for a
    // token that is already cancelled.
    EXPECT_TRUE(Profiles().GetPlayerProfileAsync(impatient.Token()).Result().IsSuccess());
    EXPECT_EQ(_server.Calls(Rpc::GetPlayerProfile.Path), 1);

    const CancellationSource alone;
    const auto abandoned = Profiles().GetPlayerProfileForUserAsync(user, alone.Token());
    alone.Cancel();
    // The sole reader has given up, which ends its call. A new read must start its own and not
    // join the one being cancelled.
    const auto afterwards = Profiles().GetPlayerProfileForUserAsync(user);
    EXPECT_EQ(Await(abandoned).GetError().Code, PlayerProfileError::Cancelled);
    EXPECT_TRUE(Await(afterwards).Value());
}

TEST_F(ProfileServiceTest, OnlyAnAcceptedAndCurrentUpdateIsKept) {
    SignIn();
    const CompletionSource<std::string> staleReply;
    _tap->Answers[Rpc::GetPlayerProfile.Path] = Tap::HoldUntil(staleReply);
    // This read is held back while the update completes. Its older reply arrives last and must not
    // replace the new name, either for its own caller or in the cache.
    const auto overtaken = Profiles().GetPlayerProfileAsync();
    Await(Profiles().UpdatePlayerProfileAsync({.DisplayName = "Odile"}));
    staleReply.TrySetResult("");
    EXPECT_EQ(Await(overtaken).Value().value().DisplayName, "Odile");
    _tap->Answers.clear();

    // A blank name is a successful call with a refusing result, while a blank badge id is an
    // error. Neither may touch the cached name, which is then read without a server call.
    EXPECT_EQ(Await(Profiles().UpdatePlayerProfileAsync({.DisplayName = " "})).Value().Result,
              UpdatePlayerProfileResult::InvalidDisplayName);
    EXPECT_EQ(Await(Profiles().UpdatePlayerProfileAsync({.BadgeIds = {"a", " "}})).GetError().Code,
              PlayerProfileError::InvalidArgument);
    EXPECT_EQ(OwnName(), "Odile");
    EXPECT_EQ(_server.Calls(Rpc::GetPlayerProfile.Path), 0);

    const auto invalidated = Profiles().UpdatePlayerProfileAsync({.DisplayName = "Maud"});
    // Clears the cache while the update is under way, so its reply must not be stored. The next
    // read has to ask the server, hence the one call.
    Profiles().ClearCache();
    Await(invalidated);
    EXPECT_EQ(OwnName(), "Maud");
    EXPECT_EQ(_server.Calls(Rpc::GetPlayerProfile.Path), 1);
}

TEST_F(ProfileServiceTest, AnUnknownPlayerIsRememberedForAWhileAndAFailureNotAtAll) {
    SignIn();
    const std::string_view path = Rpc::GetPlayerProfilesWithFallback.Path;
    _tap->Answers[path] = Tap::Refuse(RpcStatus::Unavailable);
    EXPECT_EQ(Await(Profiles().GetPlayerProfileForUserAsync("nobody")).GetError().Code,
              PlayerProfileError::RequestFailed);
    _tap->Answers.clear();
    // The earlier failure is not remembered, so the first read asks the server. Its answer,
    // success without a profile, is kept and serves the second read.
    for (int read = 0; read < 2; ++read) {
        const auto result = Await(Profiles().GetPlayerProfileForUserAsync("nobody"));
        EXPECT_TRUE(result.IsSuccess() && !result.Value());
    }
    EXPECT_EQ(_server.Calls(path), 1);
    PassTime(Settings().CacheTtl());
    Await(Profiles().GetPlayerProfileForUserAsync("nobody"));
    EXPECT_EQ(_server.Calls(path), 2);
}

TEST_F(ProfileServiceTest, TheHeartbeatRepeatsTheLastReportUntilTheLogout) {
    Settings().EnableAutoPresence = true;
    // Created before the sign-in, which then leads to the first ping and the hint for the next
    // one.
    const auto presence =
        MakeRef<PresenceService>(Client<GrpcPresenceClient>(), Service<IdentityService>(), Settings(), Api());
    SignIn();
    ASSERT_TRUE(RunUntil([&] { return presence->NextPingHintSeconds() > 0; }));
    const float delay = PresenceService::NextDelaySeconds(presence->NextPingHintSeconds());

    // The sign-in ping is the first and PingNowAsync the second. Had that one not restarted the
    // countdown, a third would fall within the next delay - 1 seconds; it comes within the two
    // seconds after them.
    RunSeconds(delay - 1.f);
    Await(presence->PingNowAsync(PresenceStatus::InLobby, {{"room", "r"}}));
    RunSeconds(delay - 1.f);
    EXPECT_EQ(Pings(), 2) << "the ping restarted the countdown";
    RunSeconds(2.f);
    EXPECT_EQ(Pings(), 3);
    // The third ping was automatic, yet the lobby status and room from the manual one are still
    // reported.
    const PlayerPresence seen = Await(Profiles().GetPlayerProfileAsync()).Value().value().Presence.value();
    EXPECT_EQ(seen.Status, PresenceStatus::InLobby);
    EXPECT_EQ(seen.Metadata.at("room"), "r");

    Await(Api().LogoutAsync());
    RunSeconds(2.f * delay);
    EXPECT_EQ(Pings(), 4) << "a last one says goodbye";
    // A hint of 30 gives 28, a little early. A hint of 2 is kept at 1 second, 500 is held to 60,
    // and 0 falls back to 20.
    for (const auto& [hint, seconds] : std::map<int, float>{{0, 20.f}, {2, 1.f}, {30, 28.f}, {500, 60.f}}) {
        EXPECT_EQ(PresenceService::NextDelaySeconds(hint), seconds);
    }
}

TEST_F(ProfileServiceTest, FeatureInstancesAreTriedTwiceAndThenKept) {
    SignIn();
    FeatureInstanceService& features = Service<FeatureInstanceService>();
    const std::string_view path = Rpc::FeatureInstanceList.Path;
    _tap->Answers[path] = Tap::Refuse(RpcStatus::Internal);
    EXPECT_EQ(Await(features.List()).GetError().Code, FeatureInstanceError::RequestFailed);
    // One retry follows the first refusal before the error is returned.
    EXPECT_EQ(_tap->Seen[path].size(), 2u);

    _tap->Answers.clear();
    // The three boards and the links between versions.
    EXPECT_EQ(Await(features.List()).Value().Instances.size(), 4u);
    EXPECT_TRUE(WasLogged("degraded state"));
    EXPECT_EQ(features.List().Result().Value().Instances.at(0).State, FeatureState::Running);

    Await(Api().LogoutAsync());
    SignIn();
    Await(features.List());
    // The two refused attempts did not reach the server. One call came before the logout and one
    // after it, because the kept list ends with the session.
    EXPECT_EQ(_server.Calls(path), 2);
}

} // namespace
} // namespace Corvel::Backend
