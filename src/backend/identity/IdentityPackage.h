#pragma once

#include "backend/identity/providers/IUserAuthProvider.h"
#include "backend/identity/sticky/StickyIdService.h"
#include "sdk/core/services/PackageRegistry.h"

#include <limits>
#include <string>
#include <vector>

namespace Corvel::Backend {

/// Puts the `IdentityService` into the SDK's locator, ahead of the backend client.
class IdentityPackage final : public Sdk::IPackage {
public:
    /// Adds the package unless it is there, and answers it.
    static IdentityPackage& RegisterPackage();

    std::string Name() const override { return "io.quorvin.identity"; }
    int Priority() const override { return std::numeric_limits<int>::min() + 1; }
    void Initialize() override;
    void Shutdown() override {}

    // What the service is built from. Change these before the packages are initialised.
    std::vector<Ref<IUserAuthProvider>> CustomProviders;
    StickyIdWrapper StickyIds;
};

} // namespace Corvel::Backend
