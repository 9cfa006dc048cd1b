/*
 * Sorts room failures into classes by three routes: a numeric code, a disconnect cause or an
 * exception. Codes go through one fixed table that also holds their names, causes go through a
 * switch, and exceptions are matched by type and then handed to the same rules or given a class
 * directly. For an exception, the search runs from the outermost one inward until one is
 * recognised. The result keeps a code and a cause beside the class, so later decisions can still
 * use them.
 */
#include "online/party/errors/RoomErrorClassifier.h"

#include "engine/async/Cancellation.h"

#include <fmt/format.h>

#include <map>
#include <stdexcept>

namespace Corvel {
namespace {

struct CodeInfo {
    const char* Name;
    RoomErrorClass Class;
};

// One table serves both ClassifyErrorCode and ErrorCodeMapper::GetName, so a code added here gets
// its class and name together. It is built on the first call and shared after that. The numbers
// from 3330 to 3342 repeat the constants in PartyErrorCodes and must stay equal to them.
const std::map<std::int32_t, CodeInfo>& KnownCodes() {
    using enum RoomErrorClass;
    static const std::map<std::int32_t, CodeInfo> codes{
        {3330, {"UnknownError", Unknown}},
        {3331, {"OperationCancelled", Cancelled}},
        {3332, {"OperationStartException", Network}},
        {3333, {"DisconnectException", Network}},
        {3334, {"OperationTimeoutException", Network}},
        {3335, {"AuthenticationFailedException", Auth}},
        {3336, {"SetMyselfReadyFailed", Network}},
        {3337, {"EarlyDisconnect", Network}},
        {3338, {"InvalidConnectionState", Network}},
        {3339, {"NakamaUnavailable", ServerError}},
        {3340, {"MissingMatchHeadcount", Network}},
        {3341, {"NoInternet", Network}},
        {3342, {"ServerAway", Network}},
        {-3, {"OperationNotAllowedInCurrentState", ClientBug}},
        {-2, {"InvalidOperation", ClientBug}},
        {-1, {"InternalServerError", ServerError}},
        {0, {"Ok", Unknown}},
        {32741, {"InvalidEncryptionParameters", ClientBug}},
        {32742, {"SlotError", Unknown}},
        {32743, {"OperationLimitReached", Quota}},
        {32744, {"ExternalHttpCallFailed", ServerError}},
        {32745, {"HttpLimitReached", Quota}},
        {32746, {"JoinFailedFoundActiveJoiner", SeatActive}},
        {32747, {"JoinFailedFoundExcludedUserId", Rejected}},
        {32748, {"JoinFailedWithRejoinerNotFound", SeatMissing}},
        {32749, {"JoinFailedFoundInactiveJoiner", SeatInactive}},
        {32750, {"JoinFailedPeerAlreadyJoined", ClientBug}},
        {32751, {"PluginMismatch", ClientBug}},
        {32752, {"PluginReportedError", ServerError}},
        {32753, {"AuthenticationTicketExpired", Auth}},
        {32755, {"CustomAuthenticationFailed", Auth}},
        {32756, {"InvalidRegion", ClientBug}},
        {32757, {"MaxCcuReached", Quota}},
        {32758, {"GameDoesNotExist", RoomMissing}},
        {32760, {"NoRandomMatchFound", Rejected}},
        {32761, {"UserBlocked", Rejected}},
        {32762, {"ServerFull", ServerError}},
        {32764, {"GameClosed", Rejected}},
        {32765, {"GameFull", Rejected}},
        {32766, {"GameIdAlreadyExists", ClientBug}},
        {32767, {"InvalidAuthentication", ClientBug}},
    };
    return codes;
}

} // namespace

RoomErrorClass RoomErrorClassifier::ClassifyErrorCode(std::int32_t code) {
    const auto found = KnownCodes().find(code);
    return found == KnownCodes().end() ? RoomErrorClass::Unknown : found->second.Class;
}

RoomErrorClass RoomErrorClassifier::ClassifyDisconnectCause(DisconnectCause cause) {
    using enum DisconnectCause;
    switch (cause) {
    case ExceptionOnConnect:
    case DnsExceptionOnConnect:
    case Exception:
    case ServerTimeout:
    case ClientTimeout:
        return RoomErrorClass::Network;
    case ServerAddressInvalid:
    case InvalidAuthentication:
    case InvalidRegion:
    case OperationNotAllowedInCurrentState:
    case DisconnectByClientLogic:
        return RoomErrorClass::ClientBug;
    case DisconnectByServerLogic:
    case DisconnectByDisconnectMessage:
        return RoomErrorClass::Rejected;
    case CustomAuthenticationFailed:
    case AuthenticationTicketExpired:
        return RoomErrorClass::Auth;
    case MaxCcuReached:
    case DisconnectByOperationLimit:
        return RoomErrorClass::Quota;
    case ApplicationQuit:
        return RoomErrorClass::Cancelled;
    // Takes in None as well, though Classify does not ask with that cause.
    default:
        return RoomErrorClass::Unknown;
    }
}

// A cause outweighs the code: 32765 with ServerTimeout is Network, and with None it is Rejected.
// The code is kept either way, which lets PartyModeErrorHandler still recognise a full party by
// it.
RoomError RoomErrorClassifier::Classify(std::int32_t errorCode, DisconnectCause cause) {
    const auto errorClass =
        cause != DisconnectCause::None ? ClassifyDisconnectCause(cause) : ClassifyErrorCode(errorCode);
    return RoomError(errorClass, errorCode, cause);
}

RoomError RoomErrorClassifier::Classify(DisconnectCause cause) {
    return Classify(PartyErrorCodes::DisconnectException, cause);
}

// False means that the exception is null or of no type listed here. The error is then left at its
// defaults, whose class is Network and not Unknown, so callers must check the answer.
bool RoomErrorClassifier::TryClassifyException(std::exception_ptr exception, RoomError& error) {
    error = RoomError();
    error.Class = RoomErrorClass::Network;
    error.RetrySeverity = RoomErrorRetrySeverity::Transient;
    error.Source = RoomErrorSource::None;
    if (!exception) {
        return false;
    }
    try {
        std::rethrow_exception(exception);
    } catch (const RoomOperationException& failure) {
        error = RoomError(ClassifyErrorCode(failure.Code()), failure.Code(), DisconnectCause::None);
    } catch (const RoomDisconnectException& failure) {
        // With cause None the class comes from the code instead, which is Network for 3333.
        error = Classify(PartyErrorCodes::DisconnectException, failure.Cause());
    } catch (const RoomAuthenticationException&) {
        error = RoomError(RoomErrorClass::Auth, PartyErrorCodes::AuthenticationFailedException, DisconnectCause::None);
    } catch (const RoomOperationTimeoutException&) {
        error = RoomError(RoomErrorClass::Network, PartyErrorCodes::OperationTimeoutException, DisconnectCause::None);
    } catch (const RoomOperationStartException&) {
        error = Classify(PartyErrorCodes::OperationStartException, DisconnectCause::None);
    } catch (const OperationCancelled&) {
        error = Classify(PartyErrorCodes::OperationCancelled, DisconnectCause::None);
    } catch (const std::invalid_argument&) {
        // Given its class directly, because the table has UnknownError, 3330, as Unknown.
        error = RoomError(RoomErrorClass::ClientBug, PartyErrorCodes::UnknownError, DisconnectCause::None);
    } catch (...) {
        return false;
    }
    return true;
}

namespace {

/// The exception that `exception` carries nested inside it, if any.
std::exception_ptr Inner(std::exception_ptr exception) {
    // Finds only exceptions that derive from std::nested_exception, as std::throw_with_nested
    // makes them. The nested pointer may itself be null, which ends the walk in Classify just as
    // nullptr does. The argument must not be null.
    try {
        std::rethrow_exception(exception);
    } catch (const std::nested_exception& nested) {
        return nested.nested_ptr();
    } catch (...) {
        return nullptr;
    }
}

} // namespace

RoomError RoomErrorClassifier::Classify(std::exception_ptr exception) {
    // A wrapper of an unlisted type around a RoomDisconnectException fails the first pass, is
    // unwrapped by Inner, and the second pass answers with the disconnect's class. A recognised
    // outer exception hides what is nested in it.
    for (auto current = exception; current; current = Inner(current)) {
        RoomError error;
        if (TryClassifyException(current, error)) {
            return error;
        }
    }
    // Also the answer for a null exception, for which the loop does not run.
    return RoomError(RoomErrorClass::Unknown, PartyErrorCodes::UnknownError, DisconnectCause::None);
}

std::string ErrorCodeMapper::GetName(std::int32_t code) {
    const auto found = KnownCodes().find(code);
    return found == KnownCodes().end() ? fmt::format("{}", code) : std::string(found->second.Name);
}

} // namespace Corvel
