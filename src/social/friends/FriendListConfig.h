#pragma once

#include "engine/data/Fields.h"

namespace Corvel {

/// How often the friend list is fetched, and how long a sent request waits for an answer.
struct FriendListConfig {
    /// Seconds.
    float DefaultRefreshInterval = 300.f;
    /// Seconds, while a friends or party screen is open.
    float FrequentUpdatesInterval = 5.f;
    /// Seconds after which an outgoing request is withdrawn.
    int FriendRequestTtl = 172800;
    CORVEL_FIELDS(DefaultRefreshInterval, FrequentUpdatesInterval, FriendRequestTtl)

    static FriendListConfig Load();
};

/// How often room invitations are fetched, and how long they last. Seconds throughout.
struct RoomInvitesConfig {
    float DefaultRefreshInterval = 300.f;
    float FrequentUpdatesInterval = 5.f;
    /// Given to the backend with each room invite and kick; deferred invites use 300.
    int InviteTtl = 20;
    float FriendsAppVersionCacheTtl = 600.f;
    /// The longest wait between two looks where no push tells of a new invite: well inside an invite's life, so that
    /// a player who waits at home sees it while it can still be taken.
    float RefreshIntervalWithoutPush = 8.f;
    CORVEL_FIELDS(DefaultRefreshInterval, FrequentUpdatesInterval, InviteTtl, FriendsAppVersionCacheTtl,
                  RefreshIntervalWithoutPush)

    static RoomInvitesConfig Load();
};

} // namespace Corvel
