/*
 * Translates between the names stored in LinkedAuthProvidersCache and the enums, and applies link
 * changes to that cache in memory. Nothing here loads or stores the cache; the edits answer
 * whether a flush is worthwhile. Groups and login types sit in two separate lists, so an edit
 * touches both where it can and moves the Google flag along with them.
 */
#include "backend/identity/linking/LinkedProviders.h"

#include "backend/client/auth/AuthHelpers.h"
#include "backend/identity/linking/LinkingLog.h"
#include "engine/data/Enum.h"

#include <algorithm>
#include <utility>

namespace Corvel::Backend::LinkedProviders {

namespace {

bool AddOnce(std::vector<std::string>& names, const std::string& name) {
    if (std::ranges::count(names, name) > 0) {
        return false;
    }
    names.push_back(name);
    return true;
}

} // namespace

std::string NameOf(NakamaLoginType loginType) {
    return loginType == NakamaLoginType::EmailPassword ? "Email" : Enum::Name(loginType);
}

std::optional<NakamaLoginType> ParseLoginType(std::string_view name) {
    if (name == "Email") {
        return NakamaLoginType::EmailPassword;
    }
    // "Google" reads as GooglePlayGames. A name that fits no login type yields nothing, and
    // BuildSnapshot then leaves it out while the cache keeps it.
    return name == "Google" ? NakamaLoginType::GooglePlayGames : Enum::TryParse<NakamaLoginType>(name);
}

std::vector<NakamaLoginType> ProvidersInGroup(AuthIdentityGroup group) {
    std::vector<NakamaLoginType> loginTypes = Enum::Values<NakamaLoginType>();
    std::erase_if(loginTypes,
                  [&](NakamaLoginType type) { return NakamaAuthProviderMapping::ToIdentityGroup(type) != group; });
    return loginTypes;
}

LinkedProvidersSnapshot BuildSnapshot(const LinkedAuthProvidersCache& cache) {
    LinkedProvidersSnapshot snapshot;
    for (const std::string& name : cache.KnownProviders) {
        if (const auto loginType = ParseLoginType(name)) {
            snapshot.Providers.insert(*loginType);
        }
    }
    for (const std::string& name : cache.LinkedGroups) {
        if (const auto group = Enum::TryParse<AuthIdentityGroup>(name)) {
            snapshot.LinkedGroups.insert(*group);
        }
    }
    return snapshot;
}

bool AddToCache(LinkedAuthProvidersCache& cache, NakamaLoginType loginType, AuthIdentityGroup group) {
    bool changed = AddOnce(cache.KnownProviders, NameOf(loginType));
    // The compound assignment runs its right side even when changed is already true; a
    // short-circuiting || would skip this edit after the first one succeeded.
    changed |= AddOnce(cache.LinkedGroups, Enum::Name(group));
    if (group == AuthIdentityGroup::Google) {
        changed |= UpdateGoogleReconcileCompletedFlag(cache, /*serverGoogleLinked=*/true);
    }
    return changed;
}

bool RemoveGroupFromCache(LinkedAuthProvidersCache& cache, AuthIdentityGroup group) {
    bool changed = std::erase(cache.LinkedGroups, Enum::Name(group)) > 0;
    for (const NakamaLoginType loginType : ProvidersInGroup(group)) {
        changed |= std::erase(cache.KnownProviders, NameOf(loginType)) > 0;
    }
    if (group == AuthIdentityGroup::Google) {
        changed |= UpdateGoogleReconcileCompletedFlag(cache, /*serverGoogleLinked=*/false);
    }
    return changed;
}

bool Reconcile(LinkedAuthProvidersCache& cache, const Account& account) {
    bool changed = false;
    for (const AuthIdentityGroup group : Enum::Values<AuthIdentityGroup>()) {
        // A linked group gains its name only, while an unlinked one also loses its login types.
        // The Google flag moves only on the unlinked path, so ReconcileCoreAsync sets it
        // separately for the linked case.
        changed |= NakamaAuthProviderMapping::IsGroupLinkedOnServer(group, account)
                       ? AddOnce(cache.LinkedGroups, Enum::Name(group))
                       : RemoveGroupFromCache(cache, group);
    }
    return changed;
}

bool UpdateGoogleReconcileCompletedFlag(LinkedAuthProvidersCache& cache, bool serverGoogleLinked) {
    // The flag is true when the server was last seen without a Google link. With the flag false
    // and serverGoogleLinked false, wanted is true, the exchange hands back false, and the answer
    // is true: changed.
    const bool wanted = !serverGoogleLinked;
    return std::exchange(cache.GoogleReconcileCompleted, wanted) != wanted;
}

IdTracking UpdateGoogleIdTracking(LinkedAuthProvidersCache& cache, const Account& account) {
    const std::string current = account.User ? account.User->GoogleId : "";
    const std::string last = cache.LastGoogleId.value_or("");
    if (current == last) {
        return {};
    }
    cache.LastGoogleId = current.empty() ? std::nullopt : std::optional(current);
    // Only a move between two known ids counts as another account. From none to "A", or from "A"
    // to none, the cache changes but AccountChanged stays false; from "A" to "B" both are true.
    const bool accountChanged = !current.empty() && !last.empty();
    if (accountChanged) {
        LinkingLog::Warn("Google account changed: the google_id differs from the last known one, so the player may "
                         "have switched Google account between the two providers.");
    }
    return {.CacheChanged = true, .AccountChanged = accountChanged};
}

} // namespace Corvel::Backend::LinkedProviders
