#pragma once

#include "backend/client/records/AccountConflict.h"
#include "backend/client/records/LegacyMigration.h"

#include <string>

namespace Corvel::Backend {

struct NakamaSettingsAsset;

enum class ResolverLookupStatus { Found, NotConfigured, LoadFailed };

/// The decision maker that the game has registered, or why there is none. A class name in the settings never creates
/// one: it only tells a forgotten registration from a game that wants none.
template <class Contract>
struct ResolverLookup {
    ResolverLookupStatus Status = ResolverLookupStatus::NotConfigured;
    Ref<Contract> Resolver;
    std::string ErrorMessage;
};

namespace AccountConflictResolverProvider {
ResolverLookup<IAccountConflictResolver> TryGet(const NakamaSettingsAsset& settings);
}

namespace LegacyDeviceMigratorLocator {
ResolverLookup<ILegacyDeviceMigrator> TryGet(const NakamaSettingsAsset& settings);
}

} // namespace Corvel::Backend
