/*
 * Answers the calls about friends: listing them, sending and settling requests, removing friends,
 * inviting by link and suggesting strangers. AddFriendsService, at the end, binds the handlers to
 * their calls. Friendships and requests change through Relations, while Describe reads the
 * relations table directly and builds the friend data that answers carry, so a handler describes
 * only after it has made its change. Outcomes such as a full list come back as a status in the
 * response; an invitation of a type not offered is thrown as a Refusal. Invitations have a table
 * of their own, where they are found by their token's digest.
 */
#include "server/Services.h"
#include "server/core/Bounds.h"
#include "server/core/Crypto.h"
#include "server/core/Router.h"
#include "server/social/Players.h"
#include "server/social/Relations.h"
#include "wire/friends.pb.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel::Server {
namespace {

using SendResponse = Wire::SendFriendRequestResp;
using RedeemResponse = Wire::RedeemFriendInviteResp;

constexpr int64_t MaxOpenRequests = 100;
constexpr int64_t MaxOpenInvites = 50;
constexpr int64_t InviteSeconds = 7 * 24 * 60 * 60;
constexpr int MaxSuggestions = 50;
/// A request's metadata says where it came from, a short id or two as the game sends it, and stays on both players'
/// rows for as long as they are friends, outside any account's storage, and in every list of friends that either
/// reads: so it is bounded as an id is, not as presence's, which lapses with its pings.
constexpr size_t MaxRequestMetadataEntries = 4;
constexpr size_t MaxRequestMetadataBytes = MaxIdBytes;

/// The caller's relation to `other`, or all of them when that is empty.
Wire::FriendData Describe(Call& call, std::string_view other = {}) {
    Wire::FriendData data;
    // An empty `other` matches the '' in the list for every row, so one query serves both uses.
    // The order by id after the time keeps rows of the same second in a steady order.
    for (const auto& row : call.Db.Query(R"(SELECT other, status, created, details FROM relations
                                            WHERE user = ? AND ? IN ('', other) ORDER BY created, other)",
                                         {call.UserId, other})) {
        auto& entry = *data.add_friends();
        // Parsing clears the message first, so it must come before the fields set below. The
        // stored details hold only the metadata that TrySend put there; player, status and time
        // are filled in afresh at each reading.
        entry.ParseFromString(row.Text(3));
        *entry.mutable_player() = Players::Describe(call, row.Text(0)).value();
        entry.set_status(static_cast<Wire::FriendStatus>(row.Number(1)));
        entry.set_created_at_unix(static_cast<int32_t>(row.Number(2)));
    }
    return data;
}

Wire::GetFriendsResp GetFriends(Call& call, const Wire::GetFriendsReq&) {
    Wire::GetFriendsResp response;
    *response.mutable_data() = Describe(call);
    return response;
}

// The order of the checks decides the answer: a repeated request succeeds before any limit is
// looked at, and both lists need room before a request is stored or a friendship made.
SendResponse::SendFriendRequestStatus TrySend(Call& call, const Wire::SendFriendRequestReq& request) {
    const auto& other = request.user_id();
    const auto relation = Relations::With(call, other);
    if (other == call.UserId || relation == Friend || !Players::Describe(call, other)) {
        return SendResponse::Failure;
    }
    if (relation == OutgoingRequest) {
        return SendResponse::Success;
    }
    if (!Relations::HasRoomForFriend(call, call.UserId)) {
        return SendResponse::RequesterHasTooManyFriends;
    }
    if (!Relations::HasRoomForFriend(call, other)) {
        return SendResponse::RequesteeHasTooManyFriends;
    }
    // Two requests that cross make a friendship at once. This comes before the limit on open
    // requests, since no new one is opened: a caller with 100 outgoing requests can still befriend
    // someone who asked first.
    if (relation == IncomingRequest) {
        Relations::Befriend(call, other);
        return SendResponse::Success;
    }
    if (Relations::Count(call, call.UserId, OutgoingRequest) >= MaxOpenRequests) {
        return SendResponse::RequesterSentTooManyRequests;
    }
    Wire::Friend details;
    *details.mutable_metadata() = request.metadata();
    Relations::Request(call, other, details.SerializeAsString());
    return SendResponse::Success;
}

SendResponse SendRequest(Call& call, const Wire::SendFriendRequestReq& request) {
    // Past this point an empty id would make Describe return all of the caller's relations instead
    // of one.
    RequireText(request.user_id(), "The user id");
    RequireMetadata(request.metadata());
    RequireAtMost(request.metadata().size(), MaxRequestMetadataEntries, "The request's metadata");
    // Keys and values count together: a single entry "source" = "invite" takes 6 + 6 = 12 bytes.
    size_t metadataBytes = 0;
    for (const auto& [key, value] : request.metadata()) {
        metadataBytes += key.size() + value.size();
    }
    RequireAtMost(metadataBytes, MaxRequestMetadataBytes, "The request's metadata");
    SendResponse response;
    response.set_status(TrySend(call, request));
    *response.mutable_data() = Describe(call, request.user_id());
    return response;
}

template <class Response>
Response Outcome(Call& call, std::string_view other, bool done) {
    Response response;
    response.set_status(done ? Wire::FriendActionSuccess : Wire::FriendActionFailure);
    *response.mutable_data() = Describe(call, other);
    return response;
}

Wire::AcceptFriendRequestResp AcceptRequest(Call& call, const Wire::AcceptFriendRequestReq& request) {
    const auto& other = request.user_id();
    RequireText(other, "The user id");
    // Befriend runs only when the other player has asked, so accepting cannot make a friendship
    // that nobody requested. A missing request and a failed Befriend both answer as a failure.
    const bool done = Relations::With(call, other) == IncomingRequest && Relations::Befriend(call, other);
    return Outcome<Wire::AcceptFriendRequestResp>(call, other, done);
}

/// Rejecting, cancelling and removing differ only in the relation that they end.
template <Relation Expected, class Response, class Request>
Response End(Call& call, const Request& request) {
    RequireText(request.user_id(), "The user id");
    // The relation must be the expected one, or nothing ends: a call to reject a request leaves an
    // existing friendship alone and answers with a failure.
    const bool found = Relations::With(call, request.user_id()) == Expected;
    if (found) {
        Relations::End(call, request.user_id());
    }
    return Outcome<Response>(call, request.user_id(), found);
}

Wire::CreateFriendInviteResp CreateInvite(Call& call, const Wire::CreateFriendInviteReq& request) {
    if (request.type() != Wire::FriendInviteAutoFriends) {
        throw Refusal(StatusCode::Unimplemented, "Only invitations that make friends at once are available.");
    }
    // Only the digest is stored; the token itself goes out in the link alone, so a link cannot be
    // rebuilt from the table.
    const auto token = Crypto::RandomText();
    call.Db.Run("INSERT INTO friend_invites (digest, user, expires) VALUES (?, ?, ?)",
                {Crypto::Digest(token), call.UserId, call.Now + InviteSeconds});
    // Runs after the insert, so the new invitation is among the 50 kept. A 51st pushes out the one
    // with the lowest rowid, whether or not it has expired.
    call.Db.Run(R"(DELETE FROM friend_invites WHERE user = ?1 AND rowid NOT IN (
                       SELECT rowid FROM friend_invites WHERE user = ?1 ORDER BY rowid DESC LIMIT ?2))",
                {call.UserId, MaxOpenInvites});

    Wire::CreateFriendInviteResp response;
    response.set_url(fmt::format("https://{}/i/{}?token={}", call.Config.InviteHost, call.UserId, token));
    response.set_expires_at_unix(call.Now + InviteSeconds);
    return response;
}

RedeemResponse RedeemInvite(Call& call, const Wire::RedeemFriendInviteReq& request) {
    RequireAtMost(request.token().size(), MaxIdBytes, "The token");
    const auto digest = Crypto::Digest(request.token());
    // An unknown token, an expired one and the caller's own all find no row and get the same
    // answer. An invitation is already over in the very second of `expires`.
    const auto invite = call.Db.First("SELECT user FROM friend_invites WHERE digest = ? AND expires > ? AND user <> ?",
                                      {digest, call.Now, call.UserId});
    RedeemResponse response;
    if (!invite) {
        response.set_status(RedeemResponse::InvalidOrExpired);
        return response;
    }
    const auto& inviter = invite->Text(0);
    // A friend who opens the link does not use it up.
    if (!Relations::AreFriends(call, inviter)) {
        if (!Relations::Befriend(call, inviter)) {
            // The game fails on the two statuses that say whose list is full.
            response.set_status(RedeemResponse::TooManyFriends);
            return response;
        }
        // Used up only once the friendship is made: after a full list the same link can be tried
        // again until it expires.
        call.Db.Run("DELETE FROM friend_invites WHERE digest = ?", {digest});
    }
    *response.mutable_success_data() = Describe(call, inviter);
    return response;
}

/// Strangers who take part, those with the most friends in common first, then the most recently active.
Wire::CorvelSuggestedFriendsSyncResp Suggest(Call& call, const Wire::CorvelSuggestedFriendsSyncReq& request) {
    call.Db.Run("UPDATE users SET suggestible = ?1 WHERE id = ?2 AND suggestible <> ?1",
                {int64_t{request.enabled()}, call.UserId});
    // SQLite takes a negative LIMIT as no limit, so the lower bound matters as much as the upper:
    // -1 becomes 0 and 80 becomes 50. A player who has switched suggestions off gets none.
    const int count = request.enabled() ? std::clamp(request.suggested_friends_count(), 0, MaxSuggestions) : 0;
    // `shared` goes from the caller's friends to their friends and counts the paths: if B and C
    // are the caller's friends and both are friends with D, D counts 2. The left join keeps
    // players with no friend in common, as 0. Any relation to the caller, an open request
    // included, rules a player out.
    const auto rows = call.Db.Query(R"(
        WITH shared AS (
            SELECT theirs.other AS id, count(*) AS friends
            FROM relations mine JOIN relations theirs ON theirs.user = mine.other
            WHERE mine.user = ?1 AND mine.status = ?2 AND theirs.status = ?2 GROUP BY theirs.other)
        SELECT id FROM users LEFT JOIN shared USING (id)
        WHERE suggestible <> 0 AND id <> ?1 AND id NOT IN (SELECT other FROM relations WHERE user = ?1)
        ORDER BY coalesce(shared.friends, 0) DESC, last_active DESC, id LIMIT ?3)",
                                    {call.UserId, Friend, count});
    Wire::CorvelSuggestedFriendsSyncResp response;
    for (const auto& row : rows) {
        *response.add_suggested_friends() = Players::Describe(call, row.Text(0)).value();
    }
    return response;
}

} // namespace

void AddFriendsService(Router& router) {
    router.Add(Rpc::GetFriends, GetFriends);
    router.Add(Rpc::SendFriendRequest, SendRequest);
    router.Add(Rpc::AcceptFriendRequest, AcceptRequest);
    // Only the relation is given here; the response and request types are deduced from the handler
    // type that Add expects for the call.
    router.Add(Rpc::RejectFriendRequest, End<IncomingRequest>);
    router.Add(Rpc::CancelFriendRequest, End<OutgoingRequest>);
    router.Add(Rpc::RemoveFriend, End<Friend>);
    router.Add(Rpc::CreateFriendInvite, CreateInvite);
    router.Add(Rpc::RedeemFriendInvite, RedeemInvite);
    router.Add(Rpc::CorvelSuggestedFriendsSync, Suggest);
}

} // namespace Corvel::Server
