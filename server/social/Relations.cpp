#include "server/social/Relations.h"

#include "server/core/Call.h"

namespace Corvel::Server::Relations {
namespace {

constexpr int64_t MaxFriends = 200;

void Set(Call& call, std::string_view other, Relation mine, Relation theirs, std::string_view details) {
    call.Db.Run(R"(INSERT INTO relations (user, other, status, created, details)
                   VALUES (?1, ?2, ?3, ?5, ?6), (?2, ?1, ?4, ?5, ?6)
                   ON CONFLICT (user, other) DO UPDATE SET status = excluded.status, created = excluded.created)",
                {call.UserId, other, mine, theirs, call.Now, Blob{details}});
}

} // namespace

Relation With(Call& call, std::string_view other) {
    return Relation{call.Db.Number("SELECT status FROM relations WHERE user = ? AND other = ?", {call.UserId, other})};
}

bool AreFriends(Call& call, std::string_view other) {
    return With(call, other) == Friend;
}

std::vector<std::string> FriendsOf(Call& call, std::string_view userId) {
    std::vector<std::string> friends;
    for (const auto& row :
         call.Db.Query("SELECT other FROM relations WHERE user = ? AND status = ?", {userId, Friend})) {
        friends.push_back(row.Text(0));
    }
    return friends;
}

int64_t Count(Call& call, std::string_view userId, Relation relation) {
    return call.Db.Number("SELECT count(*) FROM relations WHERE user = ? AND status = ?", {userId, relation});
}

bool HasRoomForFriend(Call& call, std::string_view userId) {
    return Count(call, userId, Friend) < MaxFriends;
}

void Request(Call& call, std::string_view other, std::string_view details) {
    Set(call, other, OutgoingRequest, IncomingRequest, details);
}

bool Befriend(Call& call, std::string_view other) {
    if (AreFriends(call, other)) {
        return true;
    }
    if (!HasRoomForFriend(call, call.UserId) || !HasRoomForFriend(call, other)) {
        return false;
    }
    Set(call, other, Friend, Friend, {});
    return true;
}

void End(Call& call, std::string_view other) {
    call.Db.Run("DELETE FROM relations WHERE (user = ?1 AND other = ?2) OR (user = ?2 AND other = ?1)",
                {call.UserId, other});
    call.Db.Run("DELETE FROM room_invites WHERE (sender = ?1 AND recipient = ?2) OR (sender = ?2 AND recipient = ?1)",
                {call.UserId, other});
}

} // namespace Corvel::Server::Relations
