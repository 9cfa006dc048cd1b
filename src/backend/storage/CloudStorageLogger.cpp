#include "backend/storage/CloudStorageLogger.h"

#include "sdk/core/diagnostics/LogContext.h"

#include <exception>

namespace Corvel::Backend {

Sdk::LogCategory& CloudStorageLogger::Service() {
    static Sdk::LogContext context("CloudStorageLogger");
    return context.GetOrCreateCategory("Service").Reference();
}

void CloudStorageLogger::Caught(std::string_view label) {
    Service().Exception(std::current_exception(), label);
}

} // namespace Corvel::Backend
