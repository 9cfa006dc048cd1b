#include "backend/identity/authenticators/email/EmailNakamaAuthenticatorBase.h"

#include "backend/client/adapters/GrpcAccountClient.h"
#include "backend/client/package/NakamaLogger.h"
#include "backend/client/transport/RpcError.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Corvel::Backend {

EmailNakamaAuthenticatorBase::EmailNakamaAuthenticatorBase(std::string authenticatorId,
                                                           const NakamaSettingsAsset& settings,
                                                           IdentityService& identityService,
                                                           std::shared_ptr<EmailLinkCache> linkCache)
    : DeviceBoundAuthenticator(std::move(authenticatorId), settings, identityService),
      _linkCache(std::move(linkCache)) {}

Task<LinkResult> EmailNakamaAuthenticatorBase::LinkAsync(Ref<GrpcAccountClient> accountClient,
                                                         NakamaAuthenticatorInfo info, CancellationToken token) {
    if (info.Email.empty()) {
        NakamaLogger::Auth().ErrorTag(Tag(), "Email is null or empty.");
        co_return LinkResult::Fail;
    }
    try {
        co_return co_await SettleLinkAsync(LinkAddressAsync(accountClient, info, token));
    } catch (const std::exception&) {
        const std::exception_ptr thrown = std::current_exception();
        const char* kind = ErrorAs<RpcError>(thrown) ? "(RpcException): " : "";
        NakamaLogger::Auth().ErrorTag(Tag(), fmt::format("Failed to link email {}{}", kind, Log::Describe(thrown)));
        throw;
    }
}

Task<bool> EmailNakamaAuthenticatorBase::UnlinkAsync(Ref<GrpcAccountClient> accountClient, NakamaAuthenticatorInfo,
                                                     CancellationToken token) {
    try {
        co_await accountClient->UnlinkEmailAsync(token);
    } catch (...) {
        NakamaLogger::Auth().ErrorTag(Tag(), "Failed to unlink email: " + Log::Describe(std::current_exception()));
        co_return false;
    }
    InvalidateLinkedCache();
    co_return true;
}

void EmailNakamaAuthenticatorBase::RequireCredential(const std::string& value, std::string_view name,
                                                     std::string_view method) const {
    if (value.empty()) {
        NakamaLogger::Auth().ErrorTag(
            Tag(), fmt::format("{0} is not set. Set the {0} property before calling AuthenticateAsync.", name));
        throw std::logic_error(fmt::format("{} must be set before authenticating with {}.", name, method));
    }
}

} // namespace Corvel::Backend
