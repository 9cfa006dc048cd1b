/*
 * Takes a player who tapped a party invitation into the inviting room. Resolve waits until
 * CanResolveNow finds the game between matches, opens a lobby if the player has no party room,
 * then refreshes the invites until one for the message's room turns up and accepts it. An
 * invitation that has run out is reported through TellIfLapsed, both before the search and after
 * it fails. Resolve answers true on each path that returns, so a missing room or a failed search
 * also ends the message.
 */
#include "appservices/notifications/JoinRoomNotificationHandler.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "flow/GameFlowController.h"
#include "gameplay/match/GameplayController.h"
#include "online/lobby/RoomInviteService.h"
#include "online/lobby/invites/InvitesNotificationService.h"
#include "online/party/PartyModeService.h"
#include "social/notifications/LiveNotificationService.h"
#include "social/session/NakamaService.h"
#include "ui/framework/UIController.h"
#include "ui/framework/UIScreenView.h"
#include "ui/toasts/ToastController.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

namespace Corvel {

namespace {

constexpr int ToastSortingOrder = 100;

// An invite without an inviter gives an empty id, so two such invites to the same room compare as
// equal.
std::string InviterOf(const Backend::RoomInvitesIncomingInvite& invite) {
    return invite.Inviter ? invite.Inviter->Id : "";
}

/// An invite that the service turns down is dropped from the list, so that it is not offered again.
Task<> AcceptInviteAsync(Handle<RoomInviteService> invites, Backend::RoomInvitesIncomingInvite invite) {
    // The invite is taken by value, so this coroutine keeps its own copy while the service's list
    // changes during the await. The notices are cleared before the answer is awaited, so they go
    // whether or not the invite is accepted.
    const Task<bool> accepting = invites->AcceptInvite(invite);
    if (const auto notices = ServiceController::TryGet<LiveNotificationService>()) {
        notices->Clear();
    }
    if (!co_await accepting) {
        // The entry is found again by room and inviter, since the list may have changed meanwhile.
        // An invite to the same room from somebody else stays.
        std::erase_if(invites->IncomingInvites(), [&](const Backend::RoomInvitesIncomingInvite& stale) {
            return stale.RoomId == invite.RoomId && InviterOf(stale) == InviterOf(invite);
        });
    }
}

} // namespace

bool JoinRoomNotificationHandler::TellIfLapsed(const PushMessage& message) {
    std::string text;
    std::int64_t expiresUnix = 0;
    // A missing expiry, text that does not start with a number, or a number too large for 64 bits
    // counts as not lapsed, and the search for the invite goes ahead.
    if (!message.TryGetValue(ExpiresKey, text) ||
        std::from_chars(text.data(), text.data() + text.size(), expiresUnix).ec != std::errc()) {
        return false;
    }
    const auto notices = ServiceController::TryGet<InvitesNotificationService>();
    if (!notices || !notices->HasLapsed(expiresUnix)) {
        return false;
    }
    notices->ShowLapsedInvite();
    return true;
}

// These registrations are what CanResolveNow and Resolve rely on when they call Get. Services
// fetched with TryGet are left out, because the code copes without them.
bool JoinRoomNotificationHandler::IsReadyToResolve() const {
    if (!ServiceController::IsRegistered<RoomInviteService>() || !ServiceController::IsRegistered<NakamaService>() ||
        !ServiceController::IsRegistered<PartyModeService>() ||
        !ServiceController::IsRegistered<GameFlowController>() || !ServiceController::IsRegistered<UIController>()) {
        return false;
    }
    return ServiceController::Get<NakamaService>()->IsReady() &&
           ServiceController::Get<UIController>()->CurrentScreen();
}

// Polled by WaitUntil, so it looks up the mode and the screen afresh on each call. A mode that is
// not a GameplayController also answers false, and so does a screen that suppresses live
// notifications.
bool JoinRoomNotificationHandler::CanResolveNow() {
    const auto& mode = ServiceController::Get<GameFlowController>()->CurrentGameMode();
    const auto offline = mode.As<GameplayController>();
    if (!offline || offline->IsInGame()) {
        return false;
    }
    const Handle<UIScreenView> screen = ServiceController::Get<UIController>()->CurrentScreen();
    return screen && !screen->SuppressLiveNotifications() &&
           !ServiceController::Get<PartyModeService>()->InteractionsBlocked();
}

Task<bool> JoinRoomNotificationHandler::Resolve(PushMessage message, CancellationToken token) {
    std::string roomId;
    if (!message.TryGetValue("room_id", roomId) || roomId.empty()) {
        VandorLogger::LogError("join_party action received but room_id is missing or empty", LogCategory::Nakama);
        co_return true;
    }
    // This can last a whole match, so the expiry is checked after it rather than before: an
    // invitation valid at the tap may have run out by now.
    co_await WaitUntil(&JoinRoomNotificationHandler::CanResolveNow, token);
    // Nothing to take the player to the lobby for.
    if (TellIfLapsed(message)) {
        co_return true;
    }
    const auto party = ServiceController::Get<PartyModeService>();
    // A player who already has a party room keeps it; opening a lobby is for those without one.
    if (party->PartyRoom().empty()) {
        party->OpenLobby(/*openInvitePanel=*/false);
    }
    const auto invites = ServiceController::Get<RoomInviteService>();
    float retryDelay = FirstRetryDelay;
    // The invite may reach the list later than the push does, so the search repeats with doubling
    // pauses: 0.1, 0.2, 0.4 and 0.8 seconds, 1.5 in all between five refreshes. No pause follows
    // the fifth.
    for (int attempt = 1; attempt <= MaxAttempts; ++attempt) {
        co_await invites->UpdateInvites(token);
        if (const auto invite = invites->PendingInviteTo(roomId)) {
            co_await AcceptInviteAsync(invites, *invite);
            co_return true;
        }
        if (attempt < MaxAttempts) {
            co_await Delay(retryDelay, token);
            retryDelay *= 2.f;
        }
    }
    VandorLogger::LogWarning(
        fmt::format("Invite for room {} not found after {} attempts. Giving up.", roomId, MaxAttempts),
        LogCategory::Nakama);
    // The expiry may have passed during the retries, and then the player is told that instead of
    // seeing the general failure toast.
    if (TellIfLapsed(message)) {
        co_return true;
    }
    if (const auto toasts = ServiceController::TryGet<ToastController>()) {
        toasts->ShowLocalizedToast("Multiplayer/pa_failed_accept_invite", "Failed to accept invite", 0.f,
                                   ToastSortingOrder);
    }
    co_return true;
}

} // namespace Corvel
