/*
 * Declares the password variant of the e-mail authenticators, which adds its own sign-in and link
 * call to the inherited link and unlink flow.
 */
#pragma once

#include "backend/identity/authenticators/email/EmailNakamaAuthenticatorBase.h"

namespace Corvel::Backend {

/// Signs in and links with an e-mail address and a password.
class EmailPasswordNakamaAuthenticator final : public EmailNakamaAuthenticatorBase {
public:
    // `linkCache` has to be the instance that the code authenticator holds, or a link made through
    // one goes unnoticed by the other.
    EmailPasswordNakamaAuthenticator(const NakamaSettingsAsset& settings, IdentityService& identityService,
                                     std::shared_ptr<EmailLinkCache> linkCache)
        : EmailNakamaAuthenticatorBase("EmailPassword", settings, identityService, std::move(linkCache)) {}

    // Throws `std::logic_error` when the info lacks the address or the password.
    Task<Session> AuthenticateAsync(Ref<GrpcNakamaApiClient> client, NakamaAuthenticatorInfo info,
                                    CancellationToken token) override;

private:
    Task<LinkResult> LinkAddressAsync(Ref<GrpcAccountClient> accountClient, NakamaAuthenticatorInfo info,
                                      CancellationToken token) override;
};

} // namespace Corvel::Backend
