#pragma once

#include "core/async/AsyncService.h"
#include "engine/object/Event.h"
#include "social/deeplinks/FriendInviteLink.h"
#include "social/friends/FriendsCache.h"

#include <functional>

namespace Corvel {

class DeepLinkService;
class FieldGroup;

/// Hands opened invitation links on: a live one at once, and the one that started the game once the friend list has
/// come, or five seconds have passed.
class FriendsInviteLinkHandler final : public AsyncClass {
public:
    static constexpr float FriendsListTimeoutSeconds = 5.f;

    Event<FriendInviteLinkData> OnInviteLinkOpened;

    FriendsInviteLinkHandler(Handle<DeepLinkService> deepLinkService, std::function<bool()> isFriendsListLoaded);

    void Subscribe();
    void HandleInviteLinkOpened(FriendInviteLinkData invite);
    Task<> CheckDeepLinkOnStartup();

private:
    void OnDispose() override;

    Handle<DeepLinkService> _deepLinkService;
    std::function<bool()> _isFriendsListLoaded;
};

/// The "Friends" section of the debug menu.
class FriendsDebugMenu {
public:
    using SendRequest = std::function<void(const std::string& friendId)>;
    using CancelRequest = std::function<void(const std::string& friendId)>;

    FriendsDebugMenu(std::function<const FriendsMap&()> friends, SendRequest send, CancelRequest cancel);

    void DrawDebuggerMenu(FieldGroup& group) const;

private:
    std::function<const FriendsMap&()> _friends;
    SendRequest _send;
    CancelRequest _cancel;
};

} // namespace Corvel
