#pragma once

#include "online/rooms/RoomExceptions.h"

#include <cstdint>
#include <string>

namespace Corvel {

enum class RoomErrorClass : std::int32_t {
    Network = 0,
    ServerError = 1,
    SeatActive = 2,
    Unknown = 3,
    Auth = 4,
    SeatInactive = 5,
    SeatMissing = 6,
    RoomMissing = 7,
    Rejected = 8,
    Quota = 9,
    ClientBug = 10,
    Cancelled = 11,
};

enum class RoomErrorRetrySeverity : std::int32_t { Transient = 0, Recoverable = 1, Permanent = 2 };
enum class RoomErrorSource : std::int32_t { None = 0, Network = 1, Server = 2, Client = 3, Unknown = 4 };

/// The party step in which a failure happened.
enum class PartyErrorPhase : std::int32_t {
    Debug = -1,
    Unknown = 0,
    InviteAccept = 1,
    InviteSend = 2,
    JoinRequestAccept = 3,
    GuestJoin = 4,
    LobbyOpen = 5,
    LobbyIdle = 6,
    ReturnFromMatch = 7,
    GameStart = 8,
    LobbyReconnect = 9,
};

/// The party's own failure codes, beside the room service's.
namespace PartyErrorCodes {
inline constexpr std::int32_t UnknownError = 3330;
inline constexpr std::int32_t OperationCancelled = 3331;
inline constexpr std::int32_t OperationStartException = 3332;
inline constexpr std::int32_t DisconnectException = 3333;
inline constexpr std::int32_t OperationTimeoutException = 3334;
inline constexpr std::int32_t AuthenticationFailedException = 3335;
inline constexpr std::int32_t SetMyselfReadyFailed = 3336;
inline constexpr std::int32_t EarlyDisconnect = 3337;
inline constexpr std::int32_t InvalidConnectionState = 3338;
inline constexpr std::int32_t NakamaUnavailable = 3339;
inline constexpr std::int32_t MissingMatchHeadcount = 3340;
inline constexpr std::int32_t NoInternet = 3341;
/// The network is there, and the game's server does not answer.
inline constexpr std::int32_t ServerAway = 3342;
// The room service's, that party code raises itself.
inline constexpr std::int32_t JoinFailedFoundActiveJoiner = 32746;
inline constexpr std::int32_t GameDoesNotExist = 32758;
inline constexpr std::int32_t GameClosed = 32764;
inline constexpr std::int32_t GameFull = 32765;
} // namespace PartyErrorCodes

/// What kind of failure a room failure is, whether a retry may help, and on which side it lies.
struct RoomError {
    RoomErrorClass Class = RoomErrorClass::Network;
    RoomErrorRetrySeverity RetrySeverity = RoomErrorRetrySeverity::Transient;
    RoomErrorSource Source = RoomErrorSource::None;
    std::int32_t Code = 0;
    DisconnectCause Cause = DisconnectCause::None;

    RoomError() = default;
    RoomError(RoomErrorClass errorClass, std::int32_t code, DisconnectCause cause);

    static RoomErrorRetrySeverity GetRetrySeverity(RoomErrorClass errorClass);
    static RoomErrorSource GetSource(RoomErrorClass errorClass);

    /// "Class:…, Source:…, Retry:…, Error:Name(code), Cause:…".
    std::string ToString() const;

    friend bool operator==(const RoomError&, const RoomError&) = default;
};

} // namespace Corvel
