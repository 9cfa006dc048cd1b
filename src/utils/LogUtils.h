#pragma once

#include "engine/data/Json.h"
#include "engine/runtime/Log.h"

#include <exception>
#include <string>

namespace Corvel {

/// Reports unreadable saved data in the engine's log.
class LogUtils {
public:
    static void LogJsonException(const std::string& invalidJson) {
        LogException(std::make_exception_ptr(JsonError("Invalid JSON: " + invalidJson)));
    }

    static void LogException(const std::exception_ptr& exception) { Log::Exception(exception); }
};

} // namespace Corvel
