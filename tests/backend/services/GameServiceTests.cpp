/*
 * Runs the friends, room invite, storage and related services against a test server, and the
 * deadline interceptor and conflict resolver on their own. Two players are acted by one client
 * that is launched again for each device, so what one does reaches the other through the server.
 * Steps within such a test depend on each other: a request must be sent under one device before it
 * can be answered under the other.
 */
#include "backend/client/ClientTest.h"
#include "backend/services/CorvelCustomFeaturesService.h"
#include "backend/services/CorvelFriendsService.h"
#include "backend/services/CorvelNakamaGrpcErrors.h"
#include "backend/services/CorvelRoomInvitesService.h"
#include "backend/services/CorvelStorageService.h"
#include "backend/services/CorvelSuggestedFriendsService.h"
#include "backend/services/CorvelUsersService.h"
#include "backend/services/game/CorvelDeadlineInterceptor.h"
#include "cloudsave/DataManager.h"
#include "engine/runtime/Application.h"
#include "social/session/CorvelAccountConflictResolver.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Corvel::Backend {
namespace {

class GameServiceTest : public ClientTest {
protected:
    // Looked up at each use, because SignInAs launches the client again and a reference kept from
    // before could belong to the earlier launch.
    static CorvelFriendsService& Friends() { return Service<CorvelFriendsService>(); }
    static CorvelRoomInvitesService& Rooms() { return Service<CorvelRoomInvitesService>(); }
    static CorvelStorageService& Storage() { return Service<CorvelStorageService>(); }

    // Returns the user id. Naming a device used earlier goes back to its account, which is how the
    // host can read what the guest has sent.
    std::string SignInAs(std::string_view device) {
        Launch(device);
        return SignIn();
    }
};

TEST_F(GameServiceTest, CallsAreRefusedBeforeTheChannelAndGetADeadlineAfter) {
    EXPECT_FALSE(Storage().IsReady());
    // The task is not awaited, so the refusal has to be thrown by the call itself.
    EXPECT_THROW(Friends().GetFriendsAsync().Forget(), std::logic_error);

    struct Inner final : CallInvoker {
        Task<std::string> CallAsync(UnaryCall call) override {
            // Answers with the seconds left until the deadline, which must be set by then.
            // Rounding absorbs the time spent on the way: 4.998 becomes "5".
            co_return std::to_string(std::lround(*call.Deadline - Clock::Monotonic()));
        }
    };
    const auto interceptor = MakeRef<CorvelDeadlineInterceptor>();
    // A call without a deadline gets five seconds; one that brings its own, here 30, keeps it.
    EXPECT_EQ(Await(interceptor->InterceptAsync({}, MakeRef<Inner>())), "5");
    EXPECT_EQ(Await(interceptor->InterceptAsync({.Deadline = Clock::Monotonic() + 30.}, MakeRef<Inner>())), "30");
}

TEST_F(GameServiceTest, TwoPlayersBecomeFriendsAndMeetInARoom) {
    const std::string host = SignInAs("host");
    // The host syncs before the guest signs in, so that the guest's own sync can find it among the
    // suggestions.
    Await(Service<CorvelSuggestedFriendsService>().SyncAsync(true, 0));
    const std::string guest = SignInAs("guest");
    EXPECT_EQ(Await(Service<CorvelSuggestedFriendsService>().SyncAsync(true, 5)).at(0).Id, host);
    EXPECT_EQ(Await(Friends().SendFriendRequestAsync(host, {{"source", "debugger"}})),
              SendFriendRequestResult::Success);

    SignInAs("host");
    // Reading with at(0) turns an empty list into an exception that ends the test, where
    // operator[] would read past the end.
    const Friend request = Await(Friends().GetFriendsAsync()).at(0);
    EXPECT_EQ(request.Status, FriendStatus::IncomingRequest);
    EXPECT_EQ(request.Metadata.at("source"), "debugger");
    EXPECT_EQ(Await(Friends().AcceptFriendRequestAsync(request.Player.value().Id)), FriendActionResult::Success);
    // An unknown user is left out of the answer instead of getting an empty version. The
    // parentheses around the expected map keep the macro from splitting it at its comma.
    EXPECT_EQ(Await(Service<CorvelUsersService>().GetUserClientVersionsAsync({guest, "nobody"})),
              (ClientVersions{{guest, Application::Version}}));
    EXPECT_EQ(Await(Rooms().SendInvitesAsync("room", {guest}, "eu", 60)), RoomInvitesSendResult::InviteSuccess);
    // The guest has not answered yet, so the kick reports StillPending, and the invitation is
    // still there for the guest to read below.
    EXPECT_EQ(Await(Rooms().KickPlayerAsync("room", guest, 60)), RoomInviteKickResult::StillPending);

    SignInAs("guest");
    const RoomInvitesIncomingInvite invite = Await(Rooms().SyncAsync()).IncomingInvitations.at(0);
    EXPECT_EQ(invite.Inviter.value().Id, host);
    EXPECT_EQ(invite.Region, "eu");
    // The 60 passed by the host is a lifetime in seconds, not a point in time.
    EXPECT_EQ(invite.ExpiresUnix - invite.CreatedUnix, 60);
    // The refused decision and the unknown room must both leave the invitation open, or the valid
    // answer after them could not succeed.
    EXPECT_THROW(Await(Rooms().AckInvitationAsync("room", host, RoomInvitesDecision{4})), std::out_of_range);
    EXPECT_EQ(Await(Rooms().AckInvitationAsync("other", host, RoomInvitesDecision::Accept)),
              RoomInviteAckResult::NotFound);
    EXPECT_EQ(Await(Rooms().AckInvitationAsync("room", host, RoomInvitesDecision::RejectRoomFull)),
              RoomInviteAckResult::Success);
    EXPECT_EQ(Await(Rooms().RequestJoinAsync("room", host, 60)), RoomInvitesSendResult::InviteSuccess);

    SignInAs("host");
    const RoomInvitesSnapshot snapshot = Await(Rooms().SyncAsync());
    // The guest's RejectRoomFull reaches the host as the status RoomFull. The join request made
    // afterwards is listed apart from the invitation and is answered separately.
    EXPECT_EQ(snapshot.OutgoingInvitations.at(0).Status, InvitationStatus::RoomFull);
    EXPECT_EQ(snapshot.IncomingJoinRequests.at(0).Requester.value().Id, guest);
    EXPECT_EQ(Await(Rooms().AckJoinRequestAsync("room", guest, RoomInvitesDecision::Accept)),
              RoomInviteAckJoinRequestResult::Success);
    EXPECT_EQ(Await(Friends().RemoveFriendAsync(guest)), FriendActionResult::Success);
    EXPECT_TRUE(Await(Friends().GetFriendsAsync()).empty());
}

TEST_F(GameServiceTest, ALinkMakesAFriendAndAStatusThatIsNotKnownFailsTheCall) {
    const std::string host = SignInAs("host");
    const std::string link = Await(Friends().CreateFriendInviteAsync()).Url;
    // Takes what follows the last '=': a link ending in "=abc" gives "abc". Without any '=', rfind
    // returns npos, adding 1 wraps to 0, and the whole link is used.
    const std::string token = link.substr(link.rfind('=') + 1);
    SignInAs("guest");
    // A wrong token is an ordinary result with a status, not an exception.
    EXPECT_EQ(Await(Friends().RedeemFriendInviteAsync("wrong")).Status, RedeemFriendInviteResult::InvalidOrExpired);
    EXPECT_EQ(Await(Friends().RedeemFriendInviteAsync(token)).Friend.value().Player.value().Id, host);
    EXPECT_TRUE(Await(Service<CorvelCustomFeaturesService>().GetConfigsAsync({"unknown"})).empty());

    // Field 1, the status, is 3.
    _tap->Answers[Rpc::RedeemFriendInvite.Path] = Tap::Reply("\x08\x03");
    // A status outside the known values must fail the call, so that it is not taken for one of the
    // results the game can handle.
    EXPECT_THROW(Await(Friends().RedeemFriendInviteAsync(token)), std::out_of_range);
}

TEST_F(GameServiceTest, StorageChecksVersionsAndReadsAnotherAccountOnlyWithItsToken) {
    const std::string owner = SignInAs("owner");
    // Taken while the owner is signed in, because signing in as the other player replaces the
    // current token.
    const std::string ownerToken = Api().AuthToken();
    // The version "*" asks for a write on condition that no such object exists. The first write
    // creates it, so repeating the same one is refused.
    const CorvelStorageWriteObject save{"PlayerData", "World", R"({"a":1})", "*"};
    const std::string version = Await(Storage().WriteObjectsAsync({save})).at(0).Version;
    // The task is kept so that its failure can be examined once StatusOf has run it. The refusal
    // must not count as transient, as repeating the write would be refused again.
    const auto again = Storage().WriteObjectsAsync({save});
    StatusOf(again);
    EXPECT_TRUE(CorvelNakamaGrpcErrors::IsInvalidArgument(again.Failure()));
    EXPECT_FALSE(CorvelNakamaGrpcErrors::IsTransientGrpcError(again.Failure()));
    // One empty key spoils the whole request, although "World" is a valid one.
    EXPECT_THROW(Await(Storage().ReadObjectsAsync("PlayerData", {"World", ""}, owner, {})), std::invalid_argument);

    SignInAs("other");
    EXPECT_EQ(StatusOf(Storage().ReadObjectsAsync("PlayerData", {"World"}, owner, {})), RpcStatus::PermissionDenied);
    // With the owner's token the read is allowed. A key without an object is left out, so "World"
    // is at index 0 although it was asked for second.
    const auto objects = Await(Storage().ReadObjectsAsync("PlayerData", {"Missing", "World"}, owner, ownerToken));
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].Value, save.Value);
    EXPECT_EQ(objects[0].Version, version);
    EXPECT_EQ(objects[0].UpdateTimeUtc.value().ToUnixSeconds(), _server.Now());
}

TEST_F(GameServiceTest, AConflictThatCannotBeShownIsAborted) {
    SignIn();
    AccountConflictIncomingPreview preview;
    // The hook reads preview by reference when it is called, so assigning to preview later changes
    // what this same conflict answers.
    const AccountConflict conflict{.Provider = "email",
                                   .PreviewIncomingHook = [&preview](const auto&) { return FromResult(preview); }};
    // The operands run in order, so the logged error is taken only after the resolver has chosen
    // Abort. Objects meant for a switch must not be left behind either.
    const auto abortsWith = [&](CorvelAccountConflictResolver& resolver, std::string_view error) {
        return Await(resolver.ResolveAsync(conflict, {})) == AccountConflictChoice::Abort && TakeError(error) &&
               !resolver.SwitchIncomingObjects();
    };
    EXPECT_TRUE(abortsWith(*MakeRef<CorvelAccountConflictResolver>(), "created without a merge popup"));

    // The popup callback does nothing and the data manager has no handler; each case below ends
    // before a player's answer would be needed.
    const auto resolver = MakeRef<CorvelAccountConflictResolver>(
        MakeRef<AccountMergeDataPolicy>(MakeRef<DataManager>(std::shared_ptr<IDataHandler>())), [](const auto&) {});
    EXPECT_TRUE(abortsWith(*resolver, "returned no session"));
    preview = {"user", "token"};
    CorvelAccountConflictResolver::SetDebugSimulatePreviewTimeout(true);
    EXPECT_TRUE(abortsWith(*resolver, "timed out after 15s"));

    const CancellationSource caller;
    // The simulated timeout is still on, but the caller cancels first. That has to be thrown on to
    // the caller and not turned into Abort.
    const auto cancelled = resolver->ResolveAsync(conflict, caller.Token());
    caller.Cancel();
    EXPECT_THROW(Await(cancelled), OperationCancelled);
}

} // namespace
} // namespace Corvel::Backend
