#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace Corvel {

/// Why a room connection ended, numbered as the room service reports it.
enum class DisconnectCause : std::int32_t {
    None = 0,
    ExceptionOnConnect = 1,
    DnsExceptionOnConnect = 2,
    ServerAddressInvalid = 3,
    Exception = 4,
    ServerTimeout = 5,
    ClientTimeout = 6,
    DisconnectByServerLogic = 7,
    DisconnectByServerReasonUnknown = 8,
    InvalidAuthentication = 9,
    CustomAuthenticationFailed = 10,
    AuthenticationTicketExpired = 11,
    MaxCcuReached = 12,
    InvalidRegion = 13,
    OperationNotAllowedInCurrentState = 14,
    DisconnectByClientLogic = 15,
    DisconnectByOperationLimit = 16,
    DisconnectByDisconnectMessage = 17,
    ApplicationQuit = 18,
    ClientServiceInactivity = 19,
};

/// The room service refused an operation, with its own code or one of the party's.
class RoomOperationException : public std::runtime_error {
public:
    RoomOperationException(std::int16_t code, const std::string& message) : std::runtime_error(message), _code(code) {}
    std::int16_t Code() const { return _code; }

private:
    std::int16_t _code;
};

/// The connection ended while an operation waited for it.
class RoomDisconnectException : public std::runtime_error {
public:
    explicit RoomDisconnectException(DisconnectCause cause,
                                     const std::string& message = "Disconnected from the room service")
        : std::runtime_error(message), _cause(cause) {}
    DisconnectCause Cause() const { return _cause; }

private:
    DisconnectCause _cause;
};

/// The room service did not accept the player's credentials.
class RoomAuthenticationException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// No answer came in time.
class RoomOperationTimeoutException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The client could not even send the operation, for instance while it has no connection.
class RoomOperationStartException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Corvel
