/*
 * Handles two tapped push messages, one for an accepted friend request and one for a received one.
 * Each IsReadyToResolve checks that services its Resolve fetches are registered and that the
 * backend is available, so it must answer true before Resolve runs. Both Resolve methods ignore
 * the message's content, refresh the friends list through the shared helper and then open a lobby
 * or show the waiting requests.
 */
#include "appservices/notifications/FriendRequestAcceptedNotificationHandler.h"
#include "appservices/notifications/FriendRequestReceivedNotificationHandler.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "flow/GameFlowController.h"
#include "gameplay/match/IGameModeController.h"
#include "online/party/PartyModeService.h"
#include "social/friends/FriendsNotificationService.h"
#include "social/friends/FriendsService.h"
#include "social/session/NakamaErrorReporting.h"
#include "social/session/NakamaService.h"

namespace Corvel {

namespace {

// The registration test comes first, so Get is reached only for a registered service.
bool IsBackendAvailable() {
    return ServiceController::IsRegistered<NakamaService>() && ServiceController::Get<NakamaService>()->IsAvailable();
}

/// A failed refresh is reported and the handler goes on; only the end of the handler stops it.
Task<> UpdateFriendsList(CancellationToken token) {
    std::exception_ptr failure;
    try {
        co_await ServiceController::Get<FriendsService>()->UpdateFriendsList(token);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        co_return;
    }
    // With the token cancelled, whatever failed is passed on, so Resolve ends here instead of
    // going on to open a lobby or show notices.
    if (token.IsCancelled()) {
        std::rethrow_exception(failure);
    }
    VandorLogger::LogError("Failed to update friends list.", LogCategory::Nakama);
    // A transient or network error leaves just the line above in the log; any other failure adds
    // its exception.
    if (!NakamaErrorReporting::IsTransientOrNetworkError(failure)) {
        VandorLogger::LogException(failure, LogCategory::Nakama);
    }
}

} // namespace

bool FriendRequestAcceptedNotificationHandler::IsReadyToResolve() const {
    return ServiceController::IsRegistered<PartyModeService>() && ServiceController::IsRegistered<FriendsService>() &&
           IsBackendAvailable();
}

Task<bool> FriendRequestAcceptedNotificationHandler::Resolve(PushMessage /*message*/, CancellationToken token) {
    co_await UpdateFriendsList(token);
    ServiceController::Get<PartyModeService>()->OpenLobby(/*openInvites=*/false);
    co_return true;
}

bool FriendRequestReceivedNotificationHandler::IsReadyToResolve() const {
    return ServiceController::IsRegistered<FriendsService>() && ServiceController::IsRegistered<GameFlowController>() &&
           IsBackendAvailable();
}

Task<bool> FriendRequestReceivedNotificationHandler::Resolve(PushMessage /*message*/, CancellationToken token) {
    const auto& mode = ServiceController::Get<GameFlowController>()->CurrentGameMode();
    // During a match the message counts as handled: no refresh, no notices and no later retry from
    // here. Without a current mode the player counts as not in a match.
    if (mode && mode->IsInGame()) {
        co_return true;
    }
    co_await UpdateFriendsList(token);
    // IsReadyToResolve does not ask for this service, so it may still be unregistered here;
    // cancelling the token ends the wait.
    co_await WaitUntil([] { return ServiceController::IsRegistered<FriendsNotificationService>(); }, token);
    ServiceController::Get<FriendsNotificationService>()->ShowPendingRequests();
    co_return true;
}

} // namespace Corvel
