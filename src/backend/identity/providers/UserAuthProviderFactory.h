#pragma once

#include "backend/identity/providers/IUserAuthProvider.h"

namespace Corvel::Backend {

/// Makes the built-in providers.
class UserAuthProviderFactory {
public:
    static bool IsAvailable(AuthProviderType type);
    /// Empty for a type that is not available.
    static Ref<IUserAuthProvider> Create(AuthProviderType type);
};

} // namespace Corvel::Backend
