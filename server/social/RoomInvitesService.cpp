/*
 * Lets friends invite one another to game rooms and ask to join them, with both kinds of offer
 * kept as rows of one table, room_invites. Sending writes a pending row with an expiry; answering,
 * cancelling and kicking then move its status on, and the sync call returns the rows that concern
 * the caller, so each side learns of a change by polling. No handler here deletes a row: an
 * expired one drops out of the sync, and is overwritten by the next offer of its kind from the
 * same sender to the same recipient.
 */
#include "server/Services.h"
#include "server/core/Bounds.h"
#include "server/core/Router.h"
#include "server/social/Players.h"
#include "server/social/Relations.h"
#include "wire/room_invites.pb.h"

#include <algorithm>

namespace Corvel::Server {
namespace {

using KickResponse = Wire::RoomInvitesKickPlayerResp;

/// Stored as numbers. A sender has one of each for a friend: a new one replaces the last.
enum Kind : int64_t { Invitation = 0, JoinRequest = 1 };

constexpr int64_t DefaultLifeSeconds = 20;
constexpr int64_t MaxLifeSeconds = 60 * 60;
/// An answer given at the last moment stays long enough for the sender's next poll.
constexpr int64_t AnswerSeconds = 10;

// The texts are views into the request that the offer was made from, so it must not outlive that
// request. Region is empty for a join request.
struct Offer {
    Kind What;
    std::string_view Room;
    std::string_view Region;
    int64_t LifeSeconds;
};

// A life of zero or less counts as not given. With Now at 1000, a life of 0 ends at 1020, one of
// 45 at 1045, and one of 7200 is cut to 3600 and ends at 4600.
int64_t Expiry(const Call& call, int64_t lifeSeconds) {
    return call.Now + (lifeSeconds > 0 ? std::min(lifeSeconds, MaxLifeSeconds) : DefaultLifeSeconds);
}

/// Sends to all of the recipients, or to none when one is not a friend.
template <class Ids>
Wire::RoomInvitesSendResult Send(Call& call, const Offer& offer, const Ids& recipients) {
    RequireAtMost(offer.Room.size(), MaxIdBytes, "The room id");
    RequireAtMost(offer.Region.size(), MaxIdBytes, "The region");
    RequireIds(recipients);
    // Both reach the recipients, and are ids as the game makes them, never text to read.
    RequireIdOrNone(offer.Room, "The room id");
    RequireIdOrNone(offer.Region, "The region");
    // An empty id passes the check above, so a missing room gets a result of its own here instead
    // of a refusal.
    if (offer.Room.empty()) {
        return Wire::RoomIdMissing;
    }
    const auto isFriend = [&](const auto& userId) { return Relations::AreFriends(call, userId); };
    // all_of is true for an empty list, so that case is tested apart. Every friendship is checked
    // before the first write, or a mixed list would reach some of its recipients.
    if (recipients.empty() || !std::all_of(recipients.begin(), recipients.end(), isFriend)) {
        return Wire::InviteFailure;
    }
    for (const auto& recipient : recipients) {
        // A repeated offer goes back to pending, whatever answer the last one had, and its new
        // creation time moves it towards the end of the sync's order. A recipient listed twice has
        // the same row written twice.
        call.Db.Run(R"(INSERT INTO room_invites (kind, sender, recipient, room, region, status, created, expires)
                       VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT (sender, recipient, kind) DO UPDATE
                       SET room = ?4, region = ?5, status = ?6, created = ?7, expires = ?8)",
                    {offer.What, call.UserId, recipient, offer.Room, offer.Region, Wire::InvitationPending, call.Now,
                     Expiry(call, offer.LifeSeconds)});
    }
    return Wire::InviteSuccess;
}

Wire::RoomInvitesSendResp SendInvitations(Call& call, const Wire::RoomInvitesSendReq& request) {
    const Offer offer{Invitation, request.room_id(), request.config().region(), request.config().ttl_seconds()};
    Wire::RoomInvitesSendResp response;
    response.set_result(Send(call, offer, request.invitee_ids()));
    return response;
}

Wire::RoomInvitesRequestJoinResp RequestJoin(Call& call, const Wire::RoomInvitesRequestJoinReq& request) {
    const Offer offer{JoinRequest, request.room_id(), {}, request.ttl_seconds()};
    Wire::RoomInvitesRequestJoinResp response;
    // Views the single id inside the request as a list of one, without copying it.
    response.set_result(Send(call, offer, std::span(&request.friend_id(), 1)));
    return response;
}

// An unknown decision throws while Answer is still gathering the statement's values, so no row
// changes.
Wire::InvitationStatus StatusAfter(Wire::RoomInvitesDecision decision) {
    switch (decision) {
    case Wire::DecisionAccept:
        return Wire::InvitationAccepted;
    case Wire::DecisionReject:
        return Wire::InvitationRejected;
    case Wire::DecisionRejectRoomFull:
        return Wire::InvitationRoomFull;
    case Wire::DecisionRejectKicked:
        return Wire::InvitationKicked;
    default:
        throw Refusal(StatusCode::InvalidArgument, "The decision is unknown.");
    }
}

template <class Response, class Request>
Response Answer(Call& call, Kind kind, std::string_view sender, const Request& request) {
    // Matches only a pending, unexpired offer for the very room named: a second answer, or one for
    // a room that a newer offer has replaced, updates no row and gives NotFound. The expiry can
    // only move later. With Now at 1000, a row due to expire at 1003 stays until 1010, and one due
    // at 1015 keeps 1015.
    const int answered = call.Db.Run(R"(
        UPDATE room_invites SET status = ?1, expires = CASE WHEN expires > ?2 THEN expires ELSE ?2 END
        WHERE kind = ?3 AND sender = ?4 AND recipient = ?5 AND room = ?6 AND status = ?7 AND expires > ?8)",
                                     {StatusAfter(request.decision()), call.Now + AnswerSeconds, kind, sender,
                                      call.UserId, request.room_id(), Wire::InvitationPending, call.Now});
    Response response;
    response.set_result(answered > 0 ? Response::Success : Response::NotFound);
    return response;
}

Wire::RoomInvitesAckInvitationResp AnswerInvitation(Call& call, const Wire::RoomInvitesAckInvitationReq& request) {
    return Answer<Wire::RoomInvitesAckInvitationResp>(call, Invitation, request.inviter_id(), request);
}

Wire::RoomInvitesAckJoinRequestResp AnswerJoinRequest(Call& call, const Wire::RoomInvitesAckJoinRequestReq& request) {
    return Answer<Wire::RoomInvitesAckJoinRequestResp>(call, JoinRequest, request.requester_id(), request);
}

// An empty list cancels nothing: the game leaves out the invitations that it wants to keep.
Wire::RoomInvitesCancelResp Cancel(Call& call, const Wire::RoomInvitesCancelReq& request) {
    RequireIds(request.invitee_ids());
    for (const auto& invitee : request.invitee_ids()) {
        // Touches pending invitations alone, so one already answered keeps its answer. The expiry
        // stays as it was, so the recipient's sync shows the cancelled invitation until it runs
        // out.
        call.Db.Run(
            R"(UPDATE room_invites SET status = ?
                       WHERE kind = ? AND sender = ? AND recipient = ? AND room = ? AND status = ?)",
            {Wire::InvitationCanceled, Invitation, call.UserId, invitee, request.room_id(), Wire::InvitationPending});
    }
    return {};
}

/// Marks the invitation or the join request by which the caller let the player in.
KickResponse Kick(Call& call, const Wire::RoomInvitesKickPlayerReq& request) {
    // The two ways in run in opposite directions: the caller sent the invitation, but received the
    // join request. A sender, recipient and kind have one row between them, so at most two rows
    // come back.
    const auto rows = call.Db.Query(R"(
        SELECT rowid, status, expires FROM room_invites
        WHERE room = ?1 AND ((kind = ?2 AND sender = ?4 AND recipient = ?5)
                          OR (kind = ?3 AND sender = ?5 AND recipient = ?4)))",
                                    {request.room_id(), Invitation, JoinRequest, call.UserId, request.invitee_id()});
    bool kicked = false;
    bool pending = false;
    for (const auto& row : rows) {
        // Serves only to tell the two failures below apart; a pending row past its expiry counts
        // as not found.
        pending |= row.Number(1) == Wire::InvitationPending && row.Number(2) > call.Now;
        // An accepted row counts even past its expiry, as a stay in a room can outlast an offer's
        // short life. The new expiry brings the row back into the sync, where the player can see
        // the kick.
        if (row.Number(1) == Wire::InvitationAccepted) {
            call.Db.Run("UPDATE room_invites SET status = ?, expires = ? WHERE rowid = ?",
                        {Wire::InvitationKicked, Expiry(call, request.ttl_seconds()), row.Number(0)});
            kicked = true;
        }
    }
    KickResponse response;
    // A marked row outweighs a pending one, and leaves the result at the message's default.
    if (!kicked) {
        response.set_result(pending ? KickResponse::StillPending : KickResponse::NotFound);
    }
    return response;
}

// Positions in the SELECT list of Sync, which reads its columns by number: the two must change
// together.
enum Column { KindColumn, IsOutgoing, Other, Room, Region, Status, Created, Expires };

template <class Entry>
Entry& Fill(Entry* entry, const Row& row) {
    entry->set_room_id(row.Text(Room));
    entry->set_status(static_cast<Wire::InvitationStatus>(row.Number(Status)));
    entry->set_created_unix(row.Number(Created));
    entry->set_expires_unix(row.Number(Expires));
    // Settled at compile time for each entry type, so that a message without a region can use the
    // same template.
    if constexpr (requires { entry->region(); }) {
        entry->set_region(row.Text(Region));
    }
    return *entry;
}

/// Adds the row to the list that it belongs in, and returns the place for its other player.
Wire::PlayerData& Append(const Row& row, Wire::RoomInvitesSyncResp& response) {
    const bool outgoing = row.Number(IsOutgoing) != 0;
    if (row.Number(KindColumn) == Invitation) {
        return outgoing ? *Fill(response.add_outgoing_invitations(), row).mutable_invitee()
                        : *Fill(response.add_incoming_invitations(), row).mutable_inviter();
    }
    return outgoing ? *Fill(response.add_outgoing_join_requests(), row).mutable_friend_()
                    : *Fill(response.add_incoming_join_requests(), row).mutable_requester();
}

Wire::RoomInvitesSyncResp Sync(Call& call, const Wire::RoomInvitesSyncReq&) {
    // Status is not filtered, so answered, cancelled and kicked offers are listed too until they
    // expire. The rowid settles the order of offers made in the same second.
    const auto rows = call.Db.Query(R"(
        SELECT kind, sender = ?1, CASE WHEN sender = ?1 THEN recipient ELSE sender END, room, region, status, created, expires
        FROM room_invites WHERE (sender = ?1 OR recipient = ?1) AND expires > ?2 ORDER BY created, rowid)",
                                    {call.UserId, call.Now});
    Wire::RoomInvitesSyncResp response;
    for (const auto& row : rows) {
        // The right side of an assignment is evaluated first, so the player is described before
        // its entry is added to the response.
        Append(row, response) = Players::Describe(call, row.Text(Other)).value();
    }
    return response;
}

} // namespace

void AddRoomInvitesService(Router& router) {
    router.Add(Rpc::RoomInvitesSync, Sync);
    router.Add(Rpc::RoomInvitesSend, SendInvitations);
    router.Add(Rpc::RoomInvitesRequestJoin, RequestJoin);
    router.Add(Rpc::RoomInvitesAckInvitation, AnswerInvitation);
    router.Add(Rpc::RoomInvitesAckJoinRequest, AnswerJoinRequest);
    router.Add(Rpc::RoomInvitesCancel, Cancel);
    router.Add(Rpc::RoomInvitesKickPlayer, Kick);
}

} // namespace Corvel::Server
