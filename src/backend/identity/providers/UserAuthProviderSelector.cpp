/*
 * Fills a map of sign-in providers once, in the constructor, and answers lookups from it
 * afterwards. Built-in types pass through AddBuiltIn, which skips those that the platform lacks or
 * the factory cannot make; custom ones go straight to Register. Both ways end in Register, so the
 * order of calls decides which provider becomes the primary and which of two equal ids is kept.
 */
#include "backend/identity/providers/UserAuthProviderSelector.h"

#include "backend/identity/IdentityLogger.h"
#include "backend/identity/providers/UserAuthProviderFactory.h"
#include "engine/data/Enum.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace Corvel::Backend {

UserAuthProviderSelector::UserAuthProviderSelector(const std::vector<Ref<IUserAuthProvider>>& customProviders) {
    AddBuiltIn(AuthProviderType::Google);
    AddBuiltIn(AuthProviderType::GoogleSignIn);
    // Custom providers come after the built-in ones, so they can neither replace a built-in id nor
    // take the primary place from one. With no built-in available and customs A and B, A becomes
    // the primary.
    for (const Ref<IUserAuthProvider>& provider : customProviders) {
        IdentityLogger::Auth().Info(fmt::format("Registering custom auth provider '{}'.", provider->ProviderId()));
        Register(provider);
    }
    if (!_primaryProvider) {
        IdentityLogger::Auth().Error("No auth providers were created. Authentication will not be available.");
        _primaryProvider = MakeRef<NullUserAuthProvider>();
    }
}

Ref<IUserAuthProvider> UserAuthProviderSelector::GetProvider(const std::string& providerId) const {
    return _providers.contains(providerId) ? _providers.at(providerId) : nullptr;
}

void UserAuthProviderSelector::AddBuiltIn(AuthProviderType type) {
    const std::string name = Enum::Name(type);
    if (!UserAuthProviderFactory::IsAvailable(type)) {
        // True of every launch on a desktop, and so no warning.
        IdentityLogger::Auth().Info(
            fmt::format("Auth provider {} is not available on the current platform, skipping.", name));
        return;
    }
    IdentityLogger::Auth().Info(fmt::format("Creating auth provider '{}'.", name));
    if (const Ref<IUserAuthProvider> provider = UserAuthProviderFactory::Create(type)) {
        Register(provider);
    } else {
        IdentityLogger::Auth().Warn(fmt::format("Auth provider '{}' could not be created.", name));
    }
}

void UserAuthProviderSelector::Register(const Ref<IUserAuthProvider>& provider) {
    // try_emplace leaves an existing entry untouched, so the first provider of an id wins and a
    // duplicate cannot become the primary.
    if (!_providers.try_emplace(provider->ProviderId(), provider).second) {
        IdentityLogger::Auth().Warn(
            fmt::format("Auth provider '{}' is already registered. Skipping duplicate.", provider->ProviderId()));
    } else if (!_primaryProvider) {
        _primaryProvider = provider;
    }
}

} // namespace Corvel::Backend
