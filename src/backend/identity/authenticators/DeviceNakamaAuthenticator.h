#pragma once

#include "backend/identity/authenticators/DeviceBoundAuthenticator.h"

namespace Corvel::Backend {

/// Signs in with the device's id and nothing else, for a build without a platform's provider. It cannot link.
class DeviceNakamaAuthenticator final : public DeviceBoundAuthenticator {
public:
    DeviceNakamaAuthenticator(const NakamaSettingsAsset& settings, IdentityService& identityService)
        : DeviceBoundAuthenticator("Device", settings, identityService) {}

    /// Refuses a platform's token, which would otherwise quietly lead to a guest account.
    Task<Session> AuthenticateAsync(Ref<GrpcNakamaApiClient> client, NakamaAuthenticatorInfo info,
                                    CancellationToken token) override;
    Task<LinkResult> LinkAsync(Ref<GrpcAccountClient> accountClient, NakamaAuthenticatorInfo info,
                               CancellationToken token) override;
    Task<bool> UnlinkAsync(Ref<GrpcAccountClient> accountClient, NakamaAuthenticatorInfo info,
                           CancellationToken token) override;
};

} // namespace Corvel::Backend
