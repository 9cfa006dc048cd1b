#include "backend/identity/authenticators/DeviceBoundAuthenticator.h"

#include "backend/client/adapters/GrpcNakamaApiClient.h"
#include "backend/client/package/NakamaLogger.h"
#include "backend/client/package/NakamaSettingsAsset.h"
#include "backend/identity/IdentityService.h"
#include "backend/identity/authenticators/LinkRefusal.h"
#include "engine/data/Strings.h"

#include <string>

namespace Corvel::Backend {

DeviceBoundAuthenticator::DeviceBoundAuthenticator(std::string authenticatorId, const NakamaSettingsAsset& settings,
                                                   IdentityService& identityService)
    : _authenticatorId(std::move(authenticatorId)),
      _identityService(identityService),
      _deviceId(identityService.GetDeviceId(settings)) {
    if (Strings::IsBlank(_deviceId)) {
        throw MissingDeviceIdException(settings.UseStickyId);
    }
    NakamaLogger::Auth().InfoTag(Tag(), "Initialized with deviceId: " + NakamaLogger::Fingerprint(_deviceId));
}

Task<Session> DeviceBoundAuthenticator::AuthenticateAsyncWithDeviceId(Ref<GrpcNakamaApiClient> client,
                                                                      CancellationToken token) {
    NakamaLogger::Auth().InfoTag(Tag(), "Authenticating with device ID: " + NakamaLogger::Fingerprint(_deviceId));
    return client->AuthenticateDeviceAsync(_deviceId, _identityService->GetQuorvinId(), std::move(token));
}

Task<LinkResult> DeviceBoundAuthenticator::SettleLinkAsync(Task<LinkResult> attempt) {
    try {
        const LinkResult result = co_await attempt;
        if (result == LinkResult::Success) {
            MarkLinked();
        }
        co_return result;
    } catch (...) {
        if (const auto result = LinkResultOf(std::current_exception())) {
            co_return *result;
        }
        throw;
    }
}

} // namespace Corvel::Backend
