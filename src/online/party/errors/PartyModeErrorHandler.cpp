/*
 * Turns a party failure into a log line, a toast and, unless it was a cancellation, an analytics
 * event. Exceptions and raw codes are first classified, then meet in Handle, which reports them
 * and picks the toast by code and class. When the party screen is open, the player is also taken
 * home, or to a new lobby if the party is full or lost and the caller asked for that. Services are
 * fetched at each use, and a missing one just skips its step.
 */
#include "online/party/errors/PartyModeErrorHandler.h"

#include "core/lifecycle/AppLifecycleService.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/async/Task.h"
#include "engine/data/Enum.h"
#include "engine/net/Reachability.h"
#include "meta/home/HomeController.h"
#include "online/lobby/PartyScreenView.h"
#include "online/party/MultiplayerRoomService.h"
#include "online/party/PartyModeService.h"
#include "online/party/errors/RoomErrorClassifier.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/analytics/MultiplayerTrackingHelper.h"
#include "social/session/ServerAway.h"
#include "ui/framework/UIController.h"
#include "ui/toasts/ToastController.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

constexpr int ToastSortingOrder = 100;
constexpr float BackgroundedWindowSeconds = 30.f;

bool IsPartyScreenOpen() {
    const auto ui = ServiceController::TryGet<UIController>();
    return ui && ui->TryGetCurrentScreen<PartyScreenView>();
}

// An exception_ptr can be read only by throwing it again, so the text is taken in the handlers.
// The pointer must not be null, which HandleRoomException checks first. The full form adds the
// name of the dynamic type.
std::string ExceptionText(std::exception_ptr exception, bool full) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& failure) {
        return full ? fmt::format("{}: {}", typeid(failure).name(), failure.what()) : std::string(failure.what());
    } catch (...) {
        return "unknown failure";
    }
}

// Takes its strings by value because the caller does not wait: the coroutine keeps its own copies
// across the co_await, where references could dangle.
Task<> OpenOwnLobbyAndShowToast(std::string key, std::string text) {
    if (IsPartyScreenOpen()) {
        if (const auto party = ServiceController::TryGet<PartyModeService>()) {
            co_await party->DisbandParty();
        }
        // Asked again because the party screen may have gone while the party was being disbanded;
        // then no popup is closed and no lobby opens, but the toast still shows.
        if (IsPartyScreenOpen()) {
            if (const auto ui = ServiceController::TryGet<UIController>()) {
                ui->CloseCurrentPopup();
            }
            if (const auto party = ServiceController::TryGet<PartyModeService>()) {
                party->OpenLobby(true);
            }
        }
    }
    if (const auto toasts = ServiceController::TryGet<ToastController>()) {
        toasts->ShowLocalizedToast(key, text, 0.f, ToastSortingOrder);
    }
}

/// A network failure is expected now and then, and a refusal is the server's answer: only the rest are errors. The
/// failures, not the refusals, go to the crash reports.
void LogBySource(RoomErrorSource source, const std::string& details) {
    switch (source) {
    case RoomErrorSource::Network:
        VandorLogger::LogWarning("[PartyMode] Join failed. " + details, LogCategory::Multiplayer);
        Sdk::QuorvinTallix::LogCrashReportingMessage(details);
        break;
    case RoomErrorSource::Server:
    case RoomErrorSource::Client:
    case RoomErrorSource::Unknown:
        VandorLogger::LogError("[PartyMode] Join failed. " + details, LogCategory::Multiplayer);
        Sdk::QuorvinTallix::LogCrashReportingMessage(details);
        break;
    // SeatMissing, RoomMissing and Rejected map to this source. Cancelled does too, but Report
    // returns before it gets here.
    case RoomErrorSource::None:
        VandorLogger::LogWarning("[PartyMode] Join refused. " + details, LogCategory::Multiplayer);
        break;
    }
}

/// Paused now, or resumed only moments ago.
bool WasRecentlyBackgrounded() {
    const auto lifecycle = ServiceController::TryGet<AppLifecycleService>();
    if (!lifecycle) {
        return false;
    }
    // May be empty, in which case only the paused state counts. The limit is inclusive: 30 seconds
    // after a resume still answers true, 31 does not.
    const auto sinceResume = lifecycle->TryGetSecondsSinceLastResume();
    return lifecycle->IsPaused() || (sinceResume && *sinceResume <= BackgroundedWindowSeconds);
}

} // namespace

// By code alone these four reach different toasts in Handle: party full, no longer available,
// connection lost or server away, and servers busy.
const std::map<PartyModeErrorHandler::DebugErrorCategory, std::int32_t> PartyModeErrorHandler::DebugErrorCodeMapping{
    {DebugErrorCategory::PartyFull, PartyErrorCodes::GameFull},
    {DebugErrorCategory::PartyNotFound, PartyErrorCodes::GameDoesNotExist},
    {DebugErrorCategory::ConnectionError, PartyErrorCodes::DisconnectException},
    {DebugErrorCategory::ServerError, PartyErrorCodes::NakamaUnavailable},
};

void PartyModeErrorHandler::HandleRoomException(std::exception_ptr exception, PartyErrorPhase phase,
                                                JoinFallback fallback) {
    const RoomError error = RoomErrorClassifier::Classify(exception);
    // The type name is added only for the Unknown class, where the class itself explains nothing.
    // A null exception also classifies as Unknown and gets an empty text.
    const std::string debugInfo =
        exception ? ExceptionText(exception, error.Class == RoomErrorClass::Unknown) : std::string();
    Handle(error, phase, debugInfo, fallback);
}

void PartyModeErrorHandler::HandleRoomError(std::int32_t errorCode, PartyErrorPhase phase, DisconnectCause cause,
                                            const std::string& debugInfo) {
    // Leaves before the cause is read, so code 0 reports nothing even with a disconnect cause.
    if (errorCode == 0) {
        return;
    }
    Handle(RoomErrorClassifier::Classify(errorCode, cause), phase, debugInfo, JoinFallback::Home);
}

void PartyModeErrorHandler::Handle(const RoomError& error, PartyErrorPhase phase, const std::string& debugInfo,
                                   JoinFallback fallback) {
    // Comes before the branches because they may disband the party whose room and host flag the
    // report reads.
    Report(error, phase, debugInfo);
    using enum RoomErrorClass;
    // Tested by code ahead of the classes: GameFull, 32765, is classed Rejected when there is no
    // disconnect cause, and would otherwise get the text for a lost party.
    if (error.Code == PartyErrorCodes::GameFull) {
        LeaveLostPartyAndShowToast(fallback, "Multiplayer/pa_party_full", "Oops! This Party is full.");
    } else if (error.Class == SeatMissing || error.Class == RoomMissing || error.Class == Rejected) {
        // A closed game, 32764, is Rejected by its code and so lands here as well.
        LeaveLostPartyAndShowToast(fallback, "Multiplayer/pa_party_not_found", "Oops! Party no longer available.");
    } else if (error.Class == ServerError || error.Class == Quota || error.Class == ClientBug) {
        MoveHomeAndShowToast("Multiplayer/pa_server_unavailable", "Servers are busy! Try again.");
    } else if (error.Code == PartyErrorCodes::ServerAway ||
               (error.Class == Network && Reachability::HasNetwork() &&
                (ServerAway::IsAway() ||
                 (phase == PartyErrorPhase::LobbyReconnect && error.Cause == DisconnectCause::ExceptionOnConnect)))) {
        // The network is there and the server that serves the rooms too is gone, as a host's that closed its game:
        // the player is told that it is the server, and where there is one, the way back, not to try again at once.
        // A lobby that refuses every attempt to connect again says so by itself, before or after the game's own calls
        // to that server have found it gone.
        MoveHomeAndShowToast(ServerAway::ToastTerm().data(), ServerAway::Toast().c_str());
    } else if (error.Class == Cancelled) {
        MoveHomeAndShowToast("Multiplayer/pa_connection_error", "Connection error");
    } else {
        // What remains is Auth, SeatActive, SeatInactive, Unknown, and Network without the signs
        // of a server that is away.
        MoveHomeAndShowToast("Multiplayer/pa_connection_error", "Connection lost! Please try again.");
    }
}

void PartyModeErrorHandler::Report(const RoomError& error, PartyErrorPhase phase, const std::string& debugInfo) {
    const auto party = ServiceController::TryGet<PartyModeService>();
    const auto rooms = ServiceController::TryGet<MultiplayerRoomService>();
    const std::string room = party && !party->PartyRoom().empty() ? party->PartyRoom() : std::string("-");
    const std::string region = rooms ? rooms->Region() : std::string();
    const std::string details =
        fmt::format("{}, Phase:{}, Room:{}@{}, Info:{}", error.ToString(), Enum::Name(phase), room, region, debugInfo);
    // A cancelled step leaves a warning, but no crash-report message and no analytics event.
    if (error.Class == RoomErrorClass::Cancelled) {
        VandorLogger::LogWarning("[PartyMode] Join cancelled. " + details, LogCategory::Multiplayer);
        return;
    }
    LogBySource(error.Source, details);
    MultiplayerTrackingHelper::TrackPartyConnectionError({
        .Code = error.Code,
        .Name = ErrorCodeMapper::GetName(error.Code),
        .Class = Enum::Name(error.Class),
        .Source = Enum::Name(error.Source),
        .RetrySeverity = Enum::Name(error.RetrySeverity),
        .Phase = Enum::Name(phase),
        .DisconnectCause = Enum::Name(error.Cause),
        .IsHost = party && party->IsCurrentHost(),
        .WasBackgrounded = WasRecentlyBackgrounded(),
        .InternetReachable = Reachability::IsOnline(),
        .Region = region,
    });
}

// Handle calls this only for a full or lost party, so its other failures go home whatever fallback
// was passed.
void PartyModeErrorHandler::LeaveLostPartyAndShowToast(JoinFallback fallback, const char* key, const char* text) {
    if (fallback == JoinFallback::OwnLobby) {
        OpenOwnLobbyAndShowToast(key, text).Forget();
        return;
    }
    MoveHomeAndShowToast(key, text);
}

void PartyModeErrorHandler::MoveHomeAndShowToast(const char* key, const char* text) {
    // Off the party screen the player stays where they are and only sees the toast.
    if (IsPartyScreenOpen()) {
        if (const auto party = ServiceController::TryGet<PartyModeService>()) {
            // Not awaited, unlike in OpenOwnLobbyAndShowToast: closing the popup and opening home
            // do not wait for the party to be disbanded.
            party->DisbandParty().Forget();
            party->ResetRefreshIntervals();
        }
        if (const auto ui = ServiceController::TryGet<UIController>()) {
            ui->CloseCurrentPopup();
        }
        if (const auto home = ServiceController::TryGet<HomeController>()) {
            home->Open(HomeOpeningOrigin::PartyMode);
        }
    }
    ShowToast(key, text);
}

void PartyModeErrorHandler::ShowToast(const char* key, const char* text) {
    if (const auto toasts = ServiceController::TryGet<ToastController>()) {
        toasts->ShowLocalizedToast(key, text, 0.f, ToastSortingOrder);
    }
}

} // namespace Corvel
