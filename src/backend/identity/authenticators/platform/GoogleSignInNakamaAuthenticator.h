#pragma once

#include "backend/identity/authenticators/platform/PlatformAuthenticatorBase.h"

namespace Corvel::Backend {

/// The platform's general sign-in. A token goes out in the form that the settings name, then once in the other.
class GoogleSignInNakamaAuthenticator final : public PlatformAuthenticatorBase {
public:
    GoogleSignInNakamaAuthenticator(const NakamaSettingsAsset& settings, IdentityService& identityService);

private:
    Task<Session> SignInAsync(Ref<GrpcNakamaApiClient> client, std::string credential,
                              CancellationToken token) override;
    Task<LinkResult> LinkCredentialAsync(Ref<GrpcAccountClient> accountClient, std::string credential,
                                         CancellationToken token) override;
    void LogMissingLinkToken() const override;
};

} // namespace Corvel::Backend
