#pragma once

#include "online/party/errors/RoomError.h"

#include <exception>

namespace Corvel {

/// Turns any failure of the room connection into a `RoomError`. It never fails: what it cannot tell is Unknown.
class RoomErrorClassifier {
public:
    /// Walks the exception and the ones nested in it; the first that it can tell gives the answer.
    static RoomError Classify(std::exception_ptr exception);
    static RoomError Classify(std::int32_t errorCode, DisconnectCause cause);
    static RoomError Classify(DisconnectCause cause);
    static bool TryClassifyException(std::exception_ptr exception, RoomError& error);
    static RoomErrorClass ClassifyErrorCode(std::int32_t code);
    static RoomErrorClass ClassifyDisconnectCause(DisconnectCause cause);
};

/// Stable names of the failure codes, for logs and analytics.
class ErrorCodeMapper {
public:
    /// The code as decimal text when it has no name.
    static std::string GetName(std::int32_t code);
};

} // namespace Corvel
