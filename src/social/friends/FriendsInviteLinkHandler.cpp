/*
 * Passes opened invitation links from the deep link service to the subscribers of the handler's
 * own event, and fills the debug menu for friend requests. A link opened while the game runs goes
 * straight through. The one kept as the last invite is picked up by a startup coroutine, which
 * waits for its listener and then, within a limit, for the friend list.
 */
#include "social/friends/FriendsInviteLinkHandler.h"

#include "core/debugger/FieldGroup.h"
#include "core/services/ServiceController.h"
#include "engine/runtime/Time.h"
#include "features/FeatureManager.h"
#include "online/party/VovedAdezidConfig.h"
#include "social/deeplinks/DeepLinkService.h"
#include "social/friends/FriendsNotificationService.h"

#include <utility>

namespace Corvel {

FriendsInviteLinkHandler::FriendsInviteLinkHandler(Handle<DeepLinkService> deepLinkService,
                                                   std::function<bool()> isFriendsListLoaded)
    : _deepLinkService(std::move(deepLinkService)), _isFriendsListLoaded(std::move(isFriendsListLoaded)) {}

void FriendsInviteLinkHandler::Subscribe() {
    if (_deepLinkService) {
        _deepLinkService->OnInviteLinkOpened.Subscribe(this, &FriendsInviteLinkHandler::HandleInviteLinkOpened);
    }
}

void FriendsInviteLinkHandler::HandleInviteLinkOpened(FriendInviteLinkData invite) {
    OnInviteLinkOpened.Raise(invite);
}

Task<> FriendsInviteLinkHandler::CheckDeepLinkOnStartup() {
    const CancellationToken token = LifetimeToken();
    // Someone must be listening before the link is handed on.
    co_await WaitUntil([] { return ServiceController::IsRegistered<FriendsNotificationService>(); }, token);
    if (!_deepLinkService || !_deepLinkService->LastInvite()) {
        co_return;
    }
    if (FeatureManager::Configuration().VovedAdezid.Config().CanUseFriends()) {
        float waited = 0.f;
        // The wait adds up frame times, so the limit is checked once a frame: at 0.5 s a frame it
        // gives up after ten frames.
        while (!_isFriendsListLoaded() && waited < FriendsListTimeoutSeconds) {
            co_await NextFrame(token);
            waited += Time::Delta();
        }
    }
    // Either may have gone during the frames awaited, so both are checked again before the
    // dereference.
    if (!_deepLinkService || !_deepLinkService->LastInvite()) {
        co_return;
    }
    const FriendInviteLinkData invite = *_deepLinkService->LastInvite();
    OnInviteLinkOpened.Raise(invite);
    // Cleared only after the raise, from a copy, so that the same link is not handed on twice.
    _deepLinkService->ResetLastInvite();
}

void FriendsInviteLinkHandler::OnDispose() {
    if (_deepLinkService) {
        _deepLinkService->OnInviteLinkOpened.Unsubscribe(this, &FriendsInviteLinkHandler::HandleInviteLinkOpened);
    }
}

FriendsDebugMenu::FriendsDebugMenu(std::function<const FriendsMap&()> friends, SendRequest send, CancelRequest cancel)
    : _friends(std::move(friends)), _send(std::move(send)), _cancel(std::move(cancel)) {}

void FriendsDebugMenu::DrawDebuggerMenu(FieldGroup& group) const {
    group.StringField("Add friend", {}, [this](const std::string& friendId) {
        if (!friendId.empty()) {
            _send(friendId);
        }
    });
    group.ButtonField("Cancel pending invites", [this] {
        // The callback runs while the live map is being walked, so it must not add or remove
        // entries.
        for (const auto& [id, entry] : _friends()) {
            if (entry.Status == FriendStatus::OutgoingRequest) {
                _cancel(id);
            }
        }
    });
}

} // namespace Corvel
