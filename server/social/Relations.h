#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Server {

class Call;

/// What another player is to a user; stored, and numbered as on the wire.
enum Relation : int64_t { Stranger = 0, Friend = 1, IncomingRequest = 2, OutgoingRequest = 3 };

/// Friendships and friend requests between the caller and `other`, kept alike on both sides.
namespace Relations {

Relation With(Call& call, std::string_view other);
bool AreFriends(Call& call, std::string_view other);

std::vector<std::string> FriendsOf(Call& call, std::string_view userId);
int64_t Count(Call& call, std::string_view userId, Relation relation);
bool HasRoomForFriend(Call& call, std::string_view userId);

/// `details` is shown to both sides, and stays when the request is accepted. A new request always reaches the other
/// player: where its open requests are full, from the sender's network or site or in all, the oldest of those gives
/// way, a stranger's before that of a friend's friend.
void Request(Call& call, std::string_view other, std::string_view details);
/// False, and changes nothing, when either friends list is full.
bool Befriend(Call& call, std::string_view other);
/// Also withdraws the room invitations between the two.
void End(Call& call, std::string_view other);

} // namespace Relations
} // namespace Corvel::Server
