/*
 * Builds the value that describes a room failure: the caller gives class, code and cause, and the
 * constructor derives the retry severity and the source from the class alone.
 */
#include "online/party/errors/RoomError.h"

#include "engine/data/Enum.h"
#include "online/party/errors/RoomErrorClassifier.h"

#include <fmt/format.h>

namespace Corvel {

RoomError::RoomError(RoomErrorClass errorClass, std::int32_t code, DisconnectCause cause)
    : Class(errorClass),
      RetrySeverity(GetRetrySeverity(errorClass)),
      Source(GetSource(errorClass)),
      Code(code),
      Cause(cause) {}

// Reads the class as a number, so the order of RoomErrorClass is part of the rule: 0 to 3 are
// Transient, 4 to 7 Recoverable, the rest Permanent. Quota, 9, is thus Permanent, and a class
// inserted in the middle would shift the ones behind it.
RoomErrorRetrySeverity RoomError::GetRetrySeverity(RoomErrorClass errorClass) {
    const auto value = static_cast<std::int32_t>(errorClass);
    if (value >= 0 && value <= 3) {
        return RoomErrorRetrySeverity::Transient;
    }
    if (value >= 4 && value <= 7) {
        return RoomErrorRetrySeverity::Recoverable;
    }
    return RoomErrorRetrySeverity::Permanent;
}

RoomErrorSource RoomError::GetSource(RoomErrorClass errorClass) {
    switch (errorClass) {
    case RoomErrorClass::Network:
        return RoomErrorSource::Network;
    case RoomErrorClass::ServerError:
    case RoomErrorClass::Auth:
    case RoomErrorClass::Quota:
        return RoomErrorSource::Server;
    case RoomErrorClass::SeatActive:
    case RoomErrorClass::SeatInactive:
    case RoomErrorClass::ClientBug:
        return RoomErrorSource::Client;
    case RoomErrorClass::SeatMissing:
    case RoomErrorClass::RoomMissing:
    case RoomErrorClass::Rejected:
    case RoomErrorClass::Cancelled:
        return RoomErrorSource::None;
    // Leaves the switch instead of returning, so a number outside the enum gets the same Unknown
    // source.
    case RoomErrorClass::Unknown:
        break;
    }
    return RoomErrorSource::Unknown;
}

std::string RoomError::ToString() const {
    return fmt::format("Class:{}, Source:{}, Retry:{}, Error:{}({}), Cause:{}", Enum::Name(Class), Enum::Name(Source),
                       Enum::Name(RetrySeverity), ErrorCodeMapper::GetName(Code), Code, Enum::Name(Cause));
}

} // namespace Corvel
