/*
 * Registers the identity package and, when initialised, builds its service.
 */
#include "backend/identity/IdentityPackage.h"

#include "backend/identity/IdentityService.h"
#include "sdk/core/services/QuorvinTallixServices.h"

namespace Corvel::Backend {

IdentityPackage& IdentityPackage::RegisterPackage() {
    return Sdk::QuorvinTallixServices::Get<Sdk::PackageRegistry>()->GetOrAddPackage<IdentityPackage>();
}

void IdentityPackage::Initialize() {
    // Later changes to `CustomProviders` do not reach the selector built here.
    Sdk::QuorvinTallixServices::Add(MakeRef<IdentityService>(UserAuthProviderSelector(CustomProviders), StickyIds));
}

} // namespace Corvel::Backend
