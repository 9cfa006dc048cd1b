#include "backend/identity/authenticators/NakamaAuthenticatorBuilder.h"

#include "backend/client/package/NakamaLogger.h"
#include "backend/identity/authenticators/DeviceNakamaAuthenticator.h"
#include "backend/identity/authenticators/email/EmailCodeNakamaAuthenticator.h"
#include "backend/identity/authenticators/email/EmailPasswordNakamaAuthenticator.h"
#include "backend/identity/authenticators/platform/GooglePlayGamesNakamaAuthenticator.h"
#include "backend/identity/authenticators/platform/GoogleSignInNakamaAuthenticator.h"
#include "engine/data/Enum.h"

#include <memory>
#include <stdexcept>

namespace Corvel::Backend {

bool NakamaAuthenticatorBuilder::IsAvailable(NakamaLoginType loginType) {
    using enum NakamaLoginType;
    return loginType == GooglePlayGames || loginType == EmailPassword || loginType == EmailCode ||
           loginType == GoogleSignIn;
}

Ref<INakamaAuthenticator> NakamaAuthenticatorBuilder::Create(NakamaLoginType loginType,
                                                             const NakamaSettingsAsset& settings,
                                                             IdentityService& identityService,
                                                             std::shared_ptr<EmailLinkCache> emailLinkCache) {
    NakamaLogger::Auth().Info("Creating authenticator for " + Enum::Name(loginType));
    switch (loginType) {
    case NakamaLoginType::GooglePlayGames:
        return MakeRef<GooglePlayGamesNakamaAuthenticator>(settings, identityService);
    case NakamaLoginType::GoogleSignIn:
        return MakeRef<GoogleSignInNakamaAuthenticator>(settings, identityService);
    case NakamaLoginType::EmailPassword:
        return MakeRef<EmailPasswordNakamaAuthenticator>(settings, identityService, std::move(emailLinkCache));
    case NakamaLoginType::EmailCode:
        return MakeRef<EmailCodeNakamaAuthenticator>(settings, identityService, std::move(emailLinkCache));
    case NakamaLoginType::Device:
        return MakeRef<DeviceNakamaAuthenticator>(settings, identityService);
    case NakamaLoginType::Apple:
        throw std::logic_error("Apple Auth is only available in iOS");
    case NakamaLoginType::Mock:
        throw std::logic_error("Mock Auth is only available in Editor");
    case NakamaLoginType::GameCenter:
        throw std::logic_error("Game Center Auth is only available on iOS");
    }
    return nullptr;
}

} // namespace Corvel::Backend
