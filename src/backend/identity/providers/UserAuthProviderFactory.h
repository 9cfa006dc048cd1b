#pragma once

#include "backend/identity/providers/IUserAuthProvider.h"

namespace Corvel::Backend {

/// Makes the built-in providers.
// TODO(backend/identity): the platform's provider and the mock one
class UserAuthProviderFactory {
public:
    static bool IsAvailable(AuthProviderType type) { return type == AuthProviderType::Google; }
    static Ref<IUserAuthProvider> Create(AuthProviderType /*type*/) { return MakeRef<NullUserAuthProvider>(); }
};

} // namespace Corvel::Backend
