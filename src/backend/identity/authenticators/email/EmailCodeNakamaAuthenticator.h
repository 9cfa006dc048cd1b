#pragma once

#include "backend/identity/authenticators/email/EmailNakamaAuthenticatorBase.h"
#include "backend/identity/authenticators/email/IEmailCodeVerifier.h"

namespace Corvel::Backend {

/// Signs in and links with a code that the server mails. Unless the caller has one, the game's verifier asks for it.
class EmailCodeNakamaAuthenticator final : public EmailNakamaAuthenticatorBase {
public:
    EmailCodeNakamaAuthenticator(const NakamaSettingsAsset& settings, IdentityService& identityService,
                                 std::shared_ptr<EmailLinkCache> linkCache)
        : EmailNakamaAuthenticatorBase("EmailCode", settings, identityService, std::move(linkCache)) {}

    Task<Session> AuthenticateAsync(Ref<GrpcNakamaApiClient> client, NakamaAuthenticatorInfo info,
                                    CancellationToken token) override;

private:
    Task<LinkResult> LinkAddressAsync(Ref<GrpcAccountClient> accountClient, NakamaAuthenticatorInfo info,
                                      CancellationToken token) override;
    /// Asks the server to mail a code and the player for it, until a code signs in or the player gives none.
    Task<Session> SignInWithMailedCodeAsync(Ref<GrpcNakamaApiClient> client, std::string email,
                                            CancellationToken token);
    /// Null, with an error logged, when the game has registered none.
    std::shared_ptr<IEmailCodeVerifier> GetVerifier() const;
};

} // namespace Corvel::Backend
