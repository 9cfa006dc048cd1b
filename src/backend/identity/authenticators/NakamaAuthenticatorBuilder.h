#pragma once

#include "backend/identity/authenticators/INakamaAuthenticator.h"
#include "backend/identity/authenticators/email/EmailLinkCache.h"

#include <memory>
#include <stdexcept>

namespace Corvel::Backend {

class IdentityService;
struct NakamaSettingsAsset;

/// Makes the built-in authenticators.
class NakamaAuthenticatorBuilder {
public:
    /// The login type whose authenticator signs the device in, and onto which a platform's link is moved.
    static NakamaLoginType GetPlatformLoginType() { return NakamaLoginType::GooglePlayGames; }
    static bool IsAvailable(NakamaLoginType loginType);

    /// Throws `std::logic_error` for a login type of another platform, and answers nothing for an unknown one.
    static Ref<INakamaAuthenticator>
    Create(NakamaLoginType loginType, const NakamaSettingsAsset& settings, IdentityService& identityService,
           std::shared_ptr<EmailLinkCache> emailLinkCache = std::make_shared<EmailLinkCache>());
};

} // namespace Corvel::Backend
