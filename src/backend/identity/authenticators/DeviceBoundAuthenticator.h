#pragma once

#include "backend/identity/authenticators/INakamaAuthenticator.h"

#include <stdexcept>
#include <string>

namespace Corvel::Backend {

class IdentityService;
struct NakamaSettingsAsset;

/// An authenticator was to be built while the device had no id.
class MissingDeviceIdException final : public std::invalid_argument {
public:
    explicit MissingDeviceIdException(bool stickyId)
        : std::invalid_argument(stickyId ? "Sticky Device Id is missing" : "Non-sticky Device Id is missing") {}
};

/// What the built-in authenticators share: the device's id, fixed when they are built, and signing in with it.
class DeviceBoundAuthenticator : public INakamaAuthenticator {
public:
    std::string AuthenticatorId() const final { return _authenticatorId; }
    Task<Session> AuthenticateAsyncWithDeviceId(Ref<GrpcNakamaApiClient> client, CancellationToken token) override;

protected:
    /// Throws `MissingDeviceIdException`.
    DeviceBoundAuthenticator(std::string authenticatorId, const NakamaSettingsAsset& settings,
                             IdentityService& identityService);

    IdentityService& Identity() const { return *_identityService; }
    /// The tag of this authenticator's log lines.
    std::string Tag() const { return _authenticatorId + "NakamaAuthenticator"; }

    /// Turns a cancellation and an identity that is taken into their results, and marks a success. Other failures go
    /// on.
    Task<LinkResult> SettleLinkAsync(Task<LinkResult> attempt);

private:
    std::string _authenticatorId;
    Ref<IdentityService> _identityService;
    std::string _deviceId;
};

} // namespace Corvel::Backend
