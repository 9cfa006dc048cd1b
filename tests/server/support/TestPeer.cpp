#include "server/support/TestPeer.h"

#include "server/support/BareClient.h"
#include "wire/friends.pb.h"
#include "wire/leaderboards.pb.h"
#include "wire/profile.pb.h"
#include "wire/room_invites.pb.h"
#include "wire/session.pb.h"

namespace Corvel::Server {

TestPeer::TestPeer(std::string_view url, std::string_view serverKey, const std::string& deviceId)
    : _client(std::make_unique<BareClient>(url, serverKey)) {
    _client->SignIn(deviceId);
}

TestPeer::~TestPeer() = default;
TestPeer::TestPeer(TestPeer&&) noexcept = default;
TestPeer& TestPeer::operator=(TestPeer&&) noexcept = default;

const std::string& TestPeer::UserId() const {
    return _client->UserId;
}

void TestPeer::SetProfile(std::string_view name, std::string_view avatarId) {
    Wire::UpdatePlayerProfileReq request;
    request.mutable_display_name()->set_value(std::string(name));
    request.mutable_avatar_id()->set_value(std::string(avatarId));
    _client->Call(Rpc::UpdatePlayerProfile, request);
}

void TestPeer::SetCountry(std::string_view countryCode) {
    Wire::UpdatePlayerProfileReq request;
    request.mutable_country_code()->set_value(std::string(countryCode));
    _client->Call(Rpc::UpdatePlayerProfile, request);
}

void TestPeer::SubmitScore(std::string_view board, int64_t score) {
    Wire::CorvelLeaderboardSyncReq request;
    request.set_instance_id(std::string(board));
    request.set_score(score);
    _client->Call(Rpc::CorvelLeaderboardSync, request);
}

void TestPeer::Ping(std::string_view roomId) {
    Wire::PresencePingReq request;
    request.set_status(roomId.empty() ? Wire::PresenceOnline : Wire::PresenceInLobby);
    if (!roomId.empty()) {
        (*request.mutable_metadata())["room"] = std::string(roomId);
    }
    _client->Call(Rpc::PresencePing, request);
}

void TestPeer::SendFriendRequest(std::string_view userId, std::string_view source) {
    Wire::SendFriendRequestReq request;
    request.set_user_id(std::string(userId));
    if (!source.empty()) {
        (*request.mutable_metadata())["source"] = std::string(source);
    }
    _client->Call(Rpc::SendFriendRequest, request);
}

void TestPeer::AcceptFriendRequest(std::string_view userId) {
    Wire::AcceptFriendRequestReq request;
    request.set_user_id(std::string(userId));
    _client->Call(Rpc::AcceptFriendRequest, request);
}

void TestPeer::RemoveFriend(std::string_view userId) {
    Wire::RemoveFriendReq request;
    request.set_user_id(std::string(userId));
    _client->Call(Rpc::RemoveFriend, request);
}

void TestPeer::OfferAsSuggestion() {
    Wire::CorvelSuggestedFriendsSyncReq request;
    request.set_enabled(true);
    request.set_suggested_friends_count(0);
    _client->Call(Rpc::CorvelSuggestedFriendsSync, request);
}

std::string TestPeer::CreateInvite() {
    return _client->Call(Rpc::CreateFriendInvite, Wire::CreateFriendInviteReq()).url();
}

bool TestPeer::RedeemInvite(std::string_view token) {
    Wire::RedeemFriendInviteReq request;
    request.set_token(std::string(token));
    return _client->Call(Rpc::RedeemFriendInvite, request).status() == Wire::RedeemFriendInviteResp::Success;
}

void TestPeer::SetClientVersion(std::string_view version) {
    Wire::OnSessionInitReq request;
    request.set_platform("linux");
    request.set_version(std::string(version));
    _client->Call(Rpc::OnSessionInit, request);
}

bool TestPeer::InviteToRoom(std::string_view roomId, std::string_view inviteeId, int64_t ttlSeconds,
                            std::string_view region) {
    Wire::RoomInvitesSendReq request;
    request.set_room_id(std::string(roomId));
    request.add_invitee_ids(std::string(inviteeId));
    request.mutable_config()->set_region(std::string(region));
    request.mutable_config()->set_ttl_seconds(ttlSeconds);
    return _client->Call(Rpc::RoomInvitesSend, request).result() == Wire::InviteSuccess;
}

bool TestPeer::RequestToJoin(std::string_view roomId, std::string_view hostId, int64_t ttlSeconds) {
    Wire::RoomInvitesRequestJoinReq request;
    request.set_room_id(std::string(roomId));
    request.set_friend_id(std::string(hostId));
    request.set_ttl_seconds(ttlSeconds);
    return _client->Call(Rpc::RoomInvitesRequestJoin, request).result() == Wire::InviteSuccess;
}

void TestPeer::AnswerInvitation(std::string_view roomId, std::string_view inviterId, bool accept) {
    Wire::RoomInvitesAckInvitationReq request;
    request.set_room_id(std::string(roomId));
    request.set_inviter_id(std::string(inviterId));
    request.set_decision(accept ? Wire::DecisionAccept : Wire::DecisionReject);
    _client->Call(Rpc::RoomInvitesAckInvitation, request);
}

int TestPeer::OutgoingInvitationStatus(std::string_view roomId, std::string_view inviteeId) {
    const auto response = _client->Call(Rpc::RoomInvitesSync, Wire::RoomInvitesSyncReq());
    for (const auto& invite : response.outgoing_invitations()) {
        if (invite.room_id() == roomId && invite.invitee().user_id() == inviteeId) {
            return invite.status();
        }
    }
    return -1;
}

int TestPeer::OutgoingJoinRequestStatus(std::string_view roomId, std::string_view hostId) {
    const auto response = _client->Call(Rpc::RoomInvitesSync, Wire::RoomInvitesSyncReq());
    for (const auto& request : response.outgoing_join_requests()) {
        if (request.room_id() == roomId && request.friend_().user_id() == hostId) {
            return request.status();
        }
    }
    return -1;
}

} // namespace Corvel::Server
