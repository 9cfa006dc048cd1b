/*
 * Makes the calls about friends and maps each answer from wire messages to the backend's records
 * and enums. A typical method builds a request, awaits CallAsync and passes the numeric status
 * through MapEnum. The four actions on a single user differ only in the RPC, so they share
 * ActOnAsync. These methods keep nothing between calls.
 */
#include "backend/services/game/GrpcCorvelFriendsClient.h"

#include "backend/services/WireMapping.h"
#include "wire/Rpc.h"
#include "wire/friends.pb.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvel::Backend {
namespace {

using namespace WireMapping;

constexpr std::string_view Service = "Friends";

// Serves both the friends list and a redeemed invitation. The presence flag goes along with the
// player, so that an absent player is not taken for one with blank fields.
Friend MapFriend(const Wire::Friend& relation) {
    return {
        .Player = MapPlayer(relation.has_player(), relation.player()),
        .CreatedAtUnix = relation.created_at_unix(),
        .Status = MapEnum<FriendStatus>(relation.status(), "FriendStatus", Service),
        .Metadata = {relation.metadata().begin(), relation.metadata().end()},
    };
}

} // namespace

Task<std::vector<Friend>> GrpcCorvelFriendsClient::GetFriendsAsync(CancellationToken token) {
    const auto response = co_await CallAsync(Rpc::GetFriends, {}, {token});
    // An answer without data gives protobuf's default message here, so it ends as an empty list
    // and needs no check.
    co_return MapAll(response.data().friends(), MapFriend);
}

Task<SendFriendRequestResult>
GrpcCorvelFriendsClient::SendFriendRequestAsync(std::string userId, FriendMetadata metadata, CancellationToken token) {
    Wire::SendFriendRequestReq request;
    request.set_user_id(userId);
    request.mutable_metadata()->insert(metadata.begin(), metadata.end());
    const auto response = co_await CallAsync(Rpc::SendFriendRequest, request, {token});
    co_return MapEnum<SendFriendRequestResult>(response.status(), "SendFriendRequestStatus", Service);
}

// The body can stay in this source file because the template is private and its uses are the four
// methods below. A Request needs set_user_id, and a Response needs a status whose numbers fit
// FriendActionResult.
template <class Request, class Response>
Task<FriendActionResult> GrpcCorvelFriendsClient::ActOnAsync(RpcMethod<Request, Response> method, std::string userId,
                                                             CancellationToken token) {
    Request request;
    request.set_user_id(userId);
    const auto response = co_await CallAsync(method, request, {token});
    co_return MapEnum<FriendActionResult>(response.status(), "FriendActionStatus", Service);
}

// This is no coroutine itself: it hands back the task of ActOnAsync. The user id is moved into
// that task's own parameter, so nothing refers to this method's arguments after it returns.
Task<FriendActionResult> GrpcCorvelFriendsClient::AcceptFriendRequestAsync(std::string userId,
                                                                           CancellationToken token) {
    return ActOnAsync(Rpc::AcceptFriendRequest, std::move(userId), std::move(token));
}

Task<FriendActionResult> GrpcCorvelFriendsClient::RejectFriendRequestAsync(std::string userId,
                                                                           CancellationToken token) {
    return ActOnAsync(Rpc::RejectFriendRequest, std::move(userId), std::move(token));
}

Task<FriendActionResult> GrpcCorvelFriendsClient::CancelFriendRequestAsync(std::string userId,
                                                                           CancellationToken token) {
    return ActOnAsync(Rpc::CancelFriendRequest, std::move(userId), std::move(token));
}

Task<FriendActionResult> GrpcCorvelFriendsClient::RemoveFriendAsync(std::string userId, CancellationToken token) {
    return ActOnAsync(Rpc::RemoveFriend, std::move(userId), std::move(token));
}

Task<FriendInviteCreateResult> GrpcCorvelFriendsClient::CreateFriendInviteAsync(CancellationToken token) {
    const auto response = co_await CallAsync(Rpc::CreateFriendInvite, {}, {token});
    co_return FriendInviteCreateResult{response.url(), response.expires_at_unix()};
}

Task<FriendInviteRedeemResult> GrpcCorvelFriendsClient::RedeemFriendInviteAsync(std::string inviteToken,
                                                                                CancellationToken token) {
    Wire::RedeemFriendInviteReq request;
    request.set_token(inviteToken);
    const auto response = co_await CallAsync(Rpc::RedeemFriendInvite, request, {token});
    FriendInviteRedeemResult result{
        MapEnum<RedeemFriendInviteResult>(response.status(), "RedeemFriendInviteStatus", Service)};
    // The friend is read whatever the status says. Without success data the list is that of a
    // default message, thus empty, and Friend stays unset. When there are several entries, only
    // the first is used.
    if (const auto& friends = response.success_data().friends(); !friends.empty()) {
        result.Friend = MapFriend(friends[0]);
    }
    co_return result;
}

} // namespace Corvel::Backend
