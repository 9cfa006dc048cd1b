#pragma once

#include "engine/async/Task.h"

#include <string>

namespace Corvel::Backend {

/// Asks the player for the code that the server has just mailed. Add one to `Sdk::QuorvinTallixServices`.
class IEmailCodeVerifier {
public:
    virtual ~IEmailCodeVerifier() = default;

    /// Empty when the player gives none.
    virtual Task<std::string> GetVerificationCodeAsync(std::string email, CancellationToken token) = 0;
    /// The server refused the last code as wrong or expired; the verifier is asked again next, for the same address.
    virtual void CodeRefused(const std::string& /*email*/) {}
};

} // namespace Corvel::Backend
