#pragma once

#include "backend/identity/authenticators/email/IEmailCodeVerifier.h"

namespace Corvel {

/// Asks the player for the code that the server mailed, in the e-mail sign-in popup, which it opens if it must.
class EmailCodeVerifier final : public Backend::IEmailCodeVerifier {
public:
    /// Once a run; the identity's e-mail flows find it in the SDK's locator.
    static void Register();

    Task<std::string> GetVerificationCodeAsync(std::string email, CancellationToken token) override;
    void CodeRefused(const std::string& email) override;
};

} // namespace Corvel
