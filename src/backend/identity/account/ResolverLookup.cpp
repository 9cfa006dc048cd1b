#include "backend/identity/account/ResolverLookup.h"

#include "backend/client/package/NakamaSettingsAsset.h"

#include <fmt/format.h>

#include <string_view>

namespace Corvel::Backend {

namespace {

template <class Contract>
ResolverLookup<Contract> Find(const std::string& configuredClass, std::string_view role, std::string_view noun) {
    if (const Ref<Contract> registered = ResolverRegistry<Contract>::Registered()) {
        return {ResolverLookupStatus::Found, registered};
    }
    if (configuredClass.empty()) {
        return {};
    }
    return {.Status = ResolverLookupStatus::LoadFailed,
            .ErrorMessage = fmt::format("{0}Class '{1}' is set but no {2} was registered for the player build. Ensure "
                                        "codegen ran, or call {0}Registry.Register while the game starts.",
                                        role, configuredClass, noun)};
}

} // namespace

ResolverLookup<IAccountConflictResolver> AccountConflictResolverProvider::TryGet(const NakamaSettingsAsset& settings) {
    return Find<IAccountConflictResolver>(settings.AccountConflictResolverClass, "AccountConflictResolver", "resolver");
}

ResolverLookup<ILegacyDeviceMigrator> LegacyDeviceMigratorLocator::TryGet(const NakamaSettingsAsset& settings) {
    return Find<ILegacyDeviceMigrator>(settings.LegacyDeviceMigratorClass, "LegacyDeviceMigrator", "migrator");
}

} // namespace Corvel::Backend
