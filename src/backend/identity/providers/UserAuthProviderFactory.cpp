/*
 * Maps a provider type to a new provider object. The two methods must name the same types, or a
 * type reported as available would yield nothing.
 */
#include "backend/identity/providers/UserAuthProviderFactory.h"

#include "backend/identity/providers/AndroidUserAuthProvider.h"
#include "backend/identity/providers/MockUserAuthProvider.h"
#include "sdk/core/services/QuorvinTallixServices.h"

namespace Corvel::Backend {

bool UserAuthProviderFactory::IsAvailable(AuthProviderType type) {
    return type == AuthProviderType::Google || type == AuthProviderType::Mock;
}

Ref<IUserAuthProvider> UserAuthProviderFactory::Create(AuthProviderType type) {
    switch (type) {
    case AuthProviderType::Google:
        // Without a client the provider is still made, and its AuthenticateAsync returns a
        // failure.
        return MakeRef<AndroidUserAuthProvider>(Sdk::QuorvinTallixServices::TryGet<IPlatformGamesClient>());
    case AuthProviderType::Mock:
        return MakeRef<MockUserAuthProvider>();
    default:
        return nullptr;
    }
}

} // namespace Corvel::Backend
