/*
 * Makes the calls about room invitations and join requests and maps their answers. SyncAsync
 * brings all four lists in a single answer, while the other methods send one change and return a
 * result code or nothing. They do not return updated lists, so a caller who wants to see the
 * effect of a change has to sync again. Decisions are checked on their way out, before the call is
 * made.
 */
#include "backend/services/game/GrpcCorvelRoomInvitesClient.h"

#include "backend/services/WireMapping.h"
#include "wire/Rpc.h"
#include "wire/room_invites.pb.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Backend {
namespace {

using namespace WireMapping;

constexpr std::string_view Service = "RoomInvites";

// The four wire messages are separate types without a common base for these fields, so the shared
// part is a template. It accepts a message that has room_id, status, created_unix and
// expires_unix.
template <class Message>
RoomInvitesEntry MapEntry(const Message& entry) {
    return {entry.room_id(), MapEnum<InvitationStatus>(entry.status(), "InvitationStatus", Service),
            entry.created_unix(), entry.expires_unix()};
}

// The region is mapped for the two incoming kinds only; the records of the outgoing kinds are
// built without one.
RoomInvitesIncomingInvite MapIncomingInvite(const Wire::RoomInvitesIncomingInvite& invite) {
    return {MapEntry(invite), MapPlayer(invite.has_inviter(), invite.inviter()), invite.region()};
}

RoomInvitesOutgoingInvite MapOutgoingInvite(const Wire::RoomInvitesOutgoingInvite& invite) {
    return {MapEntry(invite), MapPlayer(invite.has_invitee(), invite.invitee())};
}

RoomInvitesIncomingJoinRequest MapIncomingRequest(const Wire::RoomInvitesIncomingJoinRequest& request) {
    return {MapEntry(request), MapPlayer(request.has_requester(), request.requester()), request.region()};
}

// The word friend is a C++ keyword, so protobuf's generated accessors carry a trailing underscore.
RoomInvitesOutgoingJoinRequest MapOutgoingRequest(const Wire::RoomInvitesOutgoingJoinRequest& request) {
    return {MapEntry(request), MapPlayer(request.has_friend_(), request.friend_())};
}

// Inviting and asking to join answer with the same set of codes, so both go through here.
RoomInvitesSendResult MapSendResult(int result) {
    return MapEnum<RoomInvitesSendResult>(result, "RoomInvitesSendResult", Service);
}

// The decision is carried over by number, so both enums have to keep the same numbering:
// RejectRoomFull goes out as 2. The cast would accept a number that has no enumerator, such as 4,
// so the check comes first and throws. Both callers convert before they make the call, and a bad
// decision therefore sends nothing.
Wire::RoomInvitesDecision ToDecision(RoomInvitesDecision decision) {
    if (!Enum::IsDefined(decision)) {
        throw std::out_of_range("Unhandled RoomInvitesDecision.");
    }
    return static_cast<Wire::RoomInvitesDecision>(decision);
}

} // namespace

Task<RoomInvitesSnapshot> GrpcCorvelRoomInvitesClient::SyncAsync(CancellationToken token) {
    // The empty braces are a default request, as this call takes no arguments.
    const auto response = co_await CallAsync(Rpc::RoomInvitesSync, {}, {token});
    co_return RoomInvitesSnapshot{
        MapAll(response.incoming_invitations(), MapIncomingInvite),
        MapAll(response.outgoing_invitations(), MapOutgoingInvite),
        MapAll(response.incoming_join_requests(), MapIncomingRequest),
        MapAll(response.outgoing_join_requests(), MapOutgoingRequest),
    };
}

Task<RoomInvitesSendResult> GrpcCorvelRoomInvitesClient::SendInvitesAsync(std::string roomId,
                                                                          std::vector<std::string> inviteeIds,
                                                                          std::string region, std::int64_t ttlSeconds,
                                                                          CancellationToken token) {
    Wire::RoomInvitesSendReq request;
    request.set_room_id(roomId);
    // All invitees share one room, region and lifetime. The single result covers the whole batch
    // and does not tell one invitee from another.
    request.mutable_invitee_ids()->Add(inviteeIds.begin(), inviteeIds.end());
    // The first mutable_config creates the message and the second returns the same one, so both
    // setters fill a single config.
    request.mutable_config()->set_region(region);
    request.mutable_config()->set_ttl_seconds(ttlSeconds);
    const auto response = co_await CallAsync(Rpc::RoomInvitesSend, request, {token});
    co_return MapSendResult(response.result());
}

Task<RoomInvitesSendResult> GrpcCorvelRoomInvitesClient::RequestJoinAsync(std::string roomId, std::string friendId,
                                                                          std::int64_t ttlSeconds,
                                                                          CancellationToken token) {
    Wire::RoomInvitesRequestJoinReq request;
    request.set_room_id(roomId);
    request.set_friend_id(friendId);
    // Here the lifetime is a field of the request itself, not of a config, and no region is sent.
    request.set_ttl_seconds(ttlSeconds);
    const auto response = co_await CallAsync(Rpc::RoomInvitesRequestJoin, request, {token});
    co_return MapSendResult(response.result());
}

Task<RoomInviteAckResult> GrpcCorvelRoomInvitesClient::AckInvitationAsync(std::string roomId, std::string inviterId,
                                                                          RoomInvitesDecision decision,
                                                                          CancellationToken token) {
    Wire::RoomInvitesAckInvitationReq request;
    request.set_room_id(roomId);
    request.set_inviter_id(inviterId);
    request.set_decision(ToDecision(decision));
    const auto response = co_await CallAsync(Rpc::RoomInvitesAckInvitation, request, {token});
    co_return MapEnum<RoomInviteAckResult>(response.result(), "RoomInviteAckResult", Service);
}

// The counterpart of AckInvitationAsync for join requests: it names the requester in place of the
// inviter, and its answer has an enum of its own.
Task<RoomInviteAckJoinRequestResult> GrpcCorvelRoomInvitesClient::AckJoinRequestAsync(std::string roomId,
                                                                                      std::string requesterId,
                                                                                      RoomInvitesDecision decision,
                                                                                      CancellationToken token) {
    Wire::RoomInvitesAckJoinRequestReq request;
    request.set_room_id(roomId);
    request.set_requester_id(requesterId);
    request.set_decision(ToDecision(decision));
    const auto response = co_await CallAsync(Rpc::RoomInvitesAckJoinRequest, request, {token});
    co_return MapEnum<RoomInviteAckJoinRequestResult>(response.result(), "RoomInviteAckJoinRequestResult", Service);
}

Task<> GrpcCorvelRoomInvitesClient::CancelInvitesAsync(std::string roomId, std::vector<std::string> inviteeIds,
                                                       CancellationToken token) {
    Wire::RoomInvitesCancelReq request;
    request.set_room_id(roomId);
    request.mutable_invitee_ids()->Add(inviteeIds.begin(), inviteeIds.end());
    // The answer holds nothing that is passed on, but the call is still awaited, so that an
    // exception from it reaches the caller.
    co_await CallAsync(Rpc::RoomInvitesCancel, request, {token});
}

// Takes one player at a time, unlike CancelInvitesAsync, so the result code speaks for exactly
// that player.
Task<RoomInviteKickResult> GrpcCorvelRoomInvitesClient::KickPlayerAsync(std::string roomId, std::string inviteeId,
                                                                        std::int64_t ttlSeconds,
                                                                        CancellationToken token) {
    Wire::RoomInvitesKickPlayerReq request;
    request.set_room_id(roomId);
    request.set_invitee_id(inviteeId);
    request.set_ttl_seconds(ttlSeconds);
    const auto response = co_await CallAsync(Rpc::RoomInvitesKickPlayer, request, {token});
    co_return MapEnum<RoomInviteKickResult>(response.result(), "RoomInviteKickResult", Service);
}

} // namespace Corvel::Backend
