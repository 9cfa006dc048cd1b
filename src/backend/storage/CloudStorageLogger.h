#pragma once

#include "sdk/core/diagnostics/LogCategory.h"

#include <string_view>

namespace Corvel::Backend {

/// The storage's log.
class CloudStorageLogger {
public:
    static Sdk::LogCategory& Service();
    /// Logs the exception that is being handled.
    static void Caught(std::string_view label);
};

} // namespace Corvel::Backend
