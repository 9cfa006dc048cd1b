#pragma once

#include "backend/client/records/Account.h"
#include "backend/client/records/NakamaLoginType.h"
#include "backend/identity/linking/LinkedAuthProvidersCache.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The rules of the linked-providers cache. Those that change it answer whether they did.
namespace Corvel::Backend::LinkedProviders {

/// A login type as the cache and the game spell it: `EmailPassword` is "Email".
std::string NameOf(NakamaLoginType loginType);
std::optional<NakamaLoginType> ParseLoginType(std::string_view name);
std::vector<NakamaLoginType> ProvidersInGroup(AuthIdentityGroup group);

LinkedProvidersSnapshot BuildSnapshot(const LinkedAuthProvidersCache& cache);

bool AddToCache(LinkedAuthProvidersCache& cache, NakamaLoginType loginType, AuthIdentityGroup group);
bool RemoveGroupFromCache(LinkedAuthProvidersCache& cache, AuthIdentityGroup group);
/// Follows the account's groups. The server does not know the login types, so none is ever added here.
bool Reconcile(LinkedAuthProvidersCache& cache, const Account& account);
bool UpdateGoogleReconcileCompletedFlag(LinkedAuthProvidersCache& cache, bool serverGoogleLinked);

struct IdTracking {
    bool CacheChanged = false;
    /// One platform account has taken the place of another.
    bool AccountChanged = false;
};

IdTracking UpdateGoogleIdTracking(LinkedAuthProvidersCache& cache, const Account& account);

} // namespace Corvel::Backend::LinkedProviders
