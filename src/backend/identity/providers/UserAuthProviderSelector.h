#pragma once

#include "backend/identity/providers/IUserAuthProvider.h"

#include <map>
#include <string>
#include <vector>

namespace Corvel::Backend {

/// The platform sign-in providers by id: the built-in ones, then the custom ones. The first of them is the primary.
class UserAuthProviderSelector {
public:
    explicit UserAuthProviderSelector(const std::vector<Ref<IUserAuthProvider>>& customProviders = {});

    /// Never empty.
    const Ref<IUserAuthProvider>& GetPrimaryProvider() const { return _primaryProvider; }
    Ref<IUserAuthProvider> GetProvider(const std::string& providerId) const;

private:
    void AddBuiltIn(AuthProviderType type);
    void Register(const Ref<IUserAuthProvider>& provider);

    std::map<std::string, Ref<IUserAuthProvider>> _providers;
    Ref<IUserAuthProvider> _primaryProvider;
};

} // namespace Corvel::Backend
