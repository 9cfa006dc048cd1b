#pragma once

#include "backend/identity/authenticators/platform/PlatformAuthenticatorBase.h"

namespace Corvel::Backend {

/// The games service's login type, whose tokens are server auth codes. The device signs in through this one.
class GooglePlayGamesNakamaAuthenticator final : public PlatformAuthenticatorBase {
public:
    GooglePlayGamesNakamaAuthenticator(const NakamaSettingsAsset& settings, IdentityService& identityService);

private:
    Task<Session> SignInAsync(Ref<GrpcNakamaApiClient> client, std::string credential,
                              CancellationToken token) override;
    Task<LinkResult> LinkCredentialAsync(Ref<GrpcAccountClient> accountClient, std::string credential,
                                         CancellationToken token) override;
    void LogMissingLinkToken() const override;
};

} // namespace Corvel::Backend
