/*
 * Gives the game one typed entry point for the friend list, for requests between players and for
 * invitations by token. Each method takes the client from ReadyClient() and returns that client's
 * task as it is, so nothing is cached, retried or translated here. A change in a call's behaviour
 * therefore belongs in the client, while a change in its signature has to be made in both.
 */
#pragma once

#include "backend/services/game/CorvelFacade.h"
#include "backend/services/game/GrpcCorvelFriendsClient.h"

#include <string>
#include <vector>

namespace Corvel::Backend {

/// The game's way to friends, requests and invitation links.
class CorvelFriendsService final : public CorvelFacade<GrpcCorvelFriendsClient> {
public:
    using CorvelFacade::CorvelFacade;

    Task<std::vector<Friend>> GetFriendsAsync(const CancellationToken& token = {}) const {
        return ReadyClient().GetFriendsAsync(token);
    }

    // The metadata goes with the request; the other actions on a request name just the other user.
    Task<SendFriendRequestResult> SendFriendRequestAsync(const std::string& userId, const FriendMetadata& metadata,
                                                         const CancellationToken& token = {}) const {
        return ReadyClient().SendFriendRequestAsync(userId, metadata, token);
    }

    // Accept, reject, cancel and remove share one signature and one result type, so the compiler
    // does not notice when one is called in place of another.
    Task<FriendActionResult> AcceptFriendRequestAsync(const std::string& userId,
                                                      const CancellationToken& token = {}) const {
        return ReadyClient().AcceptFriendRequestAsync(userId, token);
    }

    Task<FriendActionResult> RejectFriendRequestAsync(const std::string& userId,
                                                      const CancellationToken& token = {}) const {
        return ReadyClient().RejectFriendRequestAsync(userId, token);
    }

    Task<FriendActionResult> CancelFriendRequestAsync(const std::string& userId,
                                                      const CancellationToken& token = {}) const {
        return ReadyClient().CancelFriendRequestAsync(userId, token);
    }

    Task<FriendActionResult> RemoveFriendAsync(const std::string& userId, const CancellationToken& token = {}) const {
        return ReadyClient().RemoveFriendAsync(userId, token);
    }

    Task<FriendInviteCreateResult> CreateFriendInviteAsync(const CancellationToken& token = {}) const {
        return ReadyClient().CreateFriendInviteAsync(token);
    }

    // Takes the token of an invitation, not a user id, though both are plain strings.
    Task<FriendInviteRedeemResult> RedeemFriendInviteAsync(const std::string& inviteToken,
                                                           const CancellationToken& token = {}) const {
        return ReadyClient().RedeemFriendInviteAsync(inviteToken, token);
    }
};

} // namespace Corvel::Backend
