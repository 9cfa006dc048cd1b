#include "backend/identity/authenticators/NakamaAuthProviderManager.h"

#include "backend/client/package/NakamaLogger.h"
#include "backend/identity/authenticators/NakamaAuthenticatorBuilder.h"
#include "engine/data/Enum.h"

#include <fmt/format.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace Corvel::Backend {

NakamaAuthProviderManager::NakamaAuthProviderManager(
    const NakamaSettingsAsset& settings, IdentityService& identityService,
    const std::vector<Ref<INakamaAuthenticator>>& customAuthenticators) {
    using enum NakamaLoginType;
    const auto emailLinkCache = std::make_shared<EmailLinkCache>();
    for (const NakamaLoginType loginType : {GooglePlayGames, EmailPassword, EmailCode}) {
        NakamaLogger::Auth().Debug("Building authenticator for " + Enum::Name(loginType));
        if (!NakamaAuthenticatorBuilder::IsAvailable(loginType)) {
            NakamaLogger::Auth().Warn(
                fmt::format("Login type {} is not available on this platform, skipping.", Enum::Name(loginType)));
            continue;
        }
        if (const auto built =
                NakamaAuthenticatorBuilder::Create(loginType, settings, identityService, emailLinkCache)) {
            _authenticators[loginType] = built;
            _authenticatorsByStringId[built->AuthenticatorId()] = built;
            NakamaLogger::Auth().Info("Registered authenticator for " + Enum::Name(loginType));
        }
    }
    if (_authenticators.empty()) {
        NakamaLogger::Auth().Error("No authenticators were registered. Authentication will fail.");
    }
    for (const Ref<INakamaAuthenticator>& custom : customAuthenticators) {
        MergeCustom(custom);
    }
}

void NakamaAuthProviderManager::MergeCustom(const Ref<INakamaAuthenticator>& custom) {
    if (!custom) {
        return;
    }
    const std::string id = custom->AuthenticatorId();
    if (id.empty()) {
        NakamaLogger::Auth().Warn(
            fmt::format("Custom authenticator {} has a null or empty AuthenticatorId, skipping.", custom->TypeName()));
        return;
    }
    if (!_authenticatorsByStringId.insert_or_assign(id, custom).second) {
        NakamaLogger::Auth().Warn(fmt::format(
            "An authenticator with id '{}' is already registered. The custom authenticator {} will override it.", id,
            custom->TypeName()));
    }
    for (auto& [loginType, authenticator] : _authenticators) {
        if (authenticator->AuthenticatorId() == id) {
            authenticator = custom;
        }
    }
    NakamaLogger::Auth().Info(fmt::format("Registered custom authenticator '{}' ({})", id, custom->TypeName()));
}

Ref<INakamaAuthenticator> NakamaAuthProviderManager::GetAuthenticator(NakamaLoginType loginType) const {
    return _authenticators.contains(loginType) ? _authenticators.at(loginType) : nullptr;
}

Ref<INakamaAuthenticator> NakamaAuthProviderManager::GetPlatformAuthenticator() const {
    return GetAuthenticator(NakamaAuthenticatorBuilder::GetPlatformLoginType());
}

void NakamaAuthProviderManager::InvalidateLinkedCaches() const {
    for (const auto& [id, authenticator] : _authenticatorsByStringId) {
        try {
            authenticator->InvalidateLinkedCache();
        } catch (const std::exception&) {
            NakamaLogger::Auth().Exception(
                std::current_exception(),
                fmt::format("InvalidateLinkedCache threw for authenticator '{}'; continuing session reset.", id));
        }
    }
}

} // namespace Corvel::Backend
