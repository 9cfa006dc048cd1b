#include "backend/identity/authenticators/DeviceNakamaAuthenticator.h"

#include "backend/client/package/NakamaLogger.h"

#include <stdexcept>

namespace Corvel::Backend {

Task<Session> DeviceNakamaAuthenticator::AuthenticateAsync(Ref<GrpcNakamaApiClient> client,
                                                           NakamaAuthenticatorInfo info, CancellationToken token) {
    if (!info.Token.empty()) {
        NakamaLogger::Auth().WarnTag(Tag(), "AuthenticateAsync received a platform token on a device-only build (no "
                                            "Google provider). Refusing silent guest downgrade.");
        throw std::logic_error("A platform token was provided, but this device-only build has no provider for it. "
                               "Install exactly one platform sign-in module, or use AuthenticateAsyncWithDeviceId.");
    }
    NakamaLogger::Auth().InfoTag(Tag(), "AuthenticateAsync has no platform token on device-only; using device ID.");
    co_return co_await AuthenticateAsyncWithDeviceId(client, token);
}

Task<LinkResult> DeviceNakamaAuthenticator::LinkAsync(Ref<GrpcAccountClient>, NakamaAuthenticatorInfo,
                                                      CancellationToken) {
    NakamaLogger::Auth().WarnTag(Tag(), "Link is not supported without a Google provider package.");
    co_return LinkResult::Fail;
}

Task<bool> DeviceNakamaAuthenticator::UnlinkAsync(Ref<GrpcAccountClient>, NakamaAuthenticatorInfo, CancellationToken) {
    NakamaLogger::Auth().WarnTag(Tag(), "Unlink is not supported without a Google provider package.");
    co_return false;
}

} // namespace Corvel::Backend
