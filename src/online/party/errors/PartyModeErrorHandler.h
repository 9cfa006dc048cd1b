#pragma once

#include "online/party/errors/RoomError.h"

#include <exception>
#include <map>
#include <string>

namespace Corvel {

/// Logs and tracks a party failure and decides what the player sees: a toast, and home or a lobby of its own.
class PartyModeErrorHandler {
public:
    /// Where a player goes when the party that it tried to join is lost.
    enum class JoinFallback : std::int32_t { Home = 0, OwnLobby = 1 };
    enum class DebugErrorCategory : std::int32_t {
        PartyFull = 0,
        PartyNotFound = 1,
        ConnectionError = 2,
        ServerError = 3
    };

    static const std::map<DebugErrorCategory, std::int32_t> DebugErrorCodeMapping;

    static void HandleRoomException(std::exception_ptr exception, PartyErrorPhase phase, JoinFallback fallback);
    /// Nothing for code 0.
    static void HandleRoomError(std::int32_t errorCode, PartyErrorPhase phase, DisconnectCause cause,
                                const std::string& debugInfo);
    static void Handle(const RoomError& error, PartyErrorPhase phase, const std::string& debugInfo,
                       JoinFallback fallback);
    static void Report(const RoomError& error, PartyErrorPhase phase, const std::string& debugInfo);

private:
    static void LeaveLostPartyAndShowToast(JoinFallback fallback, const char* key, const char* text);
    static void MoveHomeAndShowToast(const char* key, const char* text);
    static void ShowToast(const char* key, const char* text);
};

} // namespace Corvel
