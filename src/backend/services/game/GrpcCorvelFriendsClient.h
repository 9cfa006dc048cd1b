/*
 * Declares the records, result enums and calls about friends. Each call is a task to await, and
 * its arguments come by value, so a suspended call does not depend on the caller's variables. The
 * numbers of the enumerators matter, because the wire status is mapped to them as a number.
 */
#pragma once

#include "backend/client/records/PlayerData.h"
#include "backend/client/transport/NakamaClientBase.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Backend {

enum class FriendStatus { NotFriend, Friend, IncomingRequest, OutgoingRequest };
enum class SendFriendRequestResult {
    Success,
    Failure,
    RequesterHasTooManyFriends,
    RequesteeHasTooManyFriends,
    RequesterSentTooManyRequests
};
enum class FriendActionResult { Success, Failure };
enum class RedeemFriendInviteResult { Success, InvalidOrExpired, TooManyFriends };

using FriendMetadata = std::map<std::string, std::string>;

/// How the player stands with another.
struct Friend {
    // Unset when the wire message carries no player.
    std::optional<PlayerData> Player;
    int CreatedAtUnix = 0;
    FriendStatus Status = FriendStatus::NotFriend;
    FriendMetadata Metadata;
};

struct FriendInviteCreateResult {
    std::string Url;
    std::int64_t ExpiresAtUnix = 0;
};

struct FriendInviteRedeemResult {
    // The default is a refusal, so a result that has not been filled in does not read as a
    // success.
    RedeemFriendInviteResult Status = RedeemFriendInviteResult::InvalidOrExpired;
    // The type is qualified because the member has the same name, and an unqualified Friend would
    // change its meaning inside the struct. It is set only when the answer lists a friend.
    std::optional<Backend::Friend> Friend;
};

/// The calls about friends, requests and invitation links.
class GrpcCorvelFriendsClient final : public NakamaClientBase {
public:
    // CorvelFacade reads this from its client type, which makes its error begin with "Corvel
    // friends client is not initialized yet".
    static constexpr std::string_view Subject = "friends";

    Task<std::vector<Friend>> GetFriendsAsync(CancellationToken token);
    Task<SendFriendRequestResult> SendFriendRequestAsync(std::string userId, FriendMetadata metadata,
                                                         CancellationToken token);
    Task<FriendActionResult> AcceptFriendRequestAsync(std::string userId, CancellationToken token);
    Task<FriendActionResult> RejectFriendRequestAsync(std::string userId, CancellationToken token);
    Task<FriendActionResult> CancelFriendRequestAsync(std::string userId, CancellationToken token);
    Task<FriendActionResult> RemoveFriendAsync(std::string userId, CancellationToken token);
    Task<FriendInviteCreateResult> CreateFriendInviteAsync(CancellationToken token);
    Task<FriendInviteRedeemResult> RedeemFriendInviteAsync(std::string inviteToken, CancellationToken token);

private:
    template <class Request, class Response>
    Task<FriendActionResult> ActOnAsync(RpcMethod<Request, Response> method, std::string userId,
                                        CancellationToken token);
};

} // namespace Corvel::Backend
