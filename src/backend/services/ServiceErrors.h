#pragma once

#include "engine/async/Cancellation.h"
#include "sdk/core/services/Result.h"

#include <exception>
#include <stdexcept>

namespace Corvel::Backend {

/// The error of a result whose operation was cancelled.
template <class Code>
Sdk::Error<Code> CancelledError() {
    return {Code::Cancelled, std::make_exception_ptr(OperationCancelled())};
}

/// Throws what an error carries, or else its text.
template <class Code>
[[noreturn]] void Rethrow(const Sdk::Error<Code>& error) {
    if (error.HasException()) {
        std::rethrow_exception(error.Exception);
    }
    throw std::runtime_error(error.ToString());
}

} // namespace Corvel::Backend
