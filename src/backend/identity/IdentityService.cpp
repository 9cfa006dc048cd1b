/*
 * Supplies the ids that the player's device is known by and signs in through the chosen provider.
 * Sticky ids come from `_stickyIds` and are remembered here only once they are persisted, while
 * the other stored ids live in the preferences. `GetDeviceId` picks between the two sorts by the
 * settings. Since `GetStickyId` gives an empty string until its store is ready, await
 * `GetStickyIdAsync` before authenticating.
 */
#include "backend/identity/IdentityService.h"

#include "backend/client/package/NakamaSettingsAsset.h"
#include "backend/identity/IdentityLogger.h"
#include "engine/async/Waits.h"
#include "engine/data/Enum.h"
#include "engine/data/Preferences.h"
#include "engine/data/codec/Guid.h"
#include "sdk/tracking/AnalyticsUserIdHelper.h"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <utility>

namespace Corvel::Backend {
namespace {

constexpr std::string_view Tag = "IdentityService";
constexpr std::string_view InstallationIdKey = "identity.installationid";
constexpr float StickyIdPollSeconds = 0.1f;

// An empty entry counts as missing. The id is read back after the write, so the caller gets what
// the preferences hold.
std::string GetOrCreateId(std::string_view key) {
    if (Preferences::GetString(key).empty()) {
        Preferences::SetString(key, Guid::New().ToString());
    }
    return Preferences::GetString(key);
}

} // namespace

IdentityService::IdentityService(UserAuthProviderSelector selector, StickyIdWrapper stickyIds)
    : _selector(std::move(selector)), _stickyIds(std::move(stickyIds)) {}

// An id that could not be persisted is returned but not remembered, so the next call asks the
// store again. The two flags keep such repeated calls from filling the log.
std::string IdentityService::GetStickyId() {
    if (!_stickyId.empty()) {
        return _stickyId;
    }
    const StickyId id = _stickyIds.Get();
    if (id.Value.empty()) {
        if (!std::exchange(_isNotReadyLogged, true)) {
            IdentityLogger::StickyId().ErrorTag(Tag, "Sticky id unavailable: the backing store is not ready yet. Wait "
                                                     "on IsStickyIdReady/GetStickyIdAsync before authenticating.");
        }
        return {};
    }
    // Lets the error be logged again should the store become unready later.
    _isNotReadyLogged = false;
    if (id.IsPersisted) {
        _stickyId = id.Value;
    } else if (!std::exchange(_isUnpersistedLogged, true)) {
        IdentityLogger::StickyId().ErrorTag(
            Tag,
            "Sticky id could not be persisted; using the in-memory id for this session and retrying on every call.");
    }
    return id.Value;
}

// A remembered id returns at once, even with a cancelled token. Otherwise this polls until the
// store is ready; the id may still be one that is not persisted.
Task<std::string> IdentityService::GetStickyIdAsync(int timeoutSeconds, CancellationToken token) {
    if (_stickyId.empty()) {
        // Linked, so that either the caller's token or the time limit ends the wait. With a limit
        // of 5 seconds that is about 50 polls.
        const auto limit = CancellationSource::Linked({token});
        limit.CancelAfter(static_cast<float>(timeoutSeconds));
        token.ThrowIfCancelled();
        while (!IsStickyIdReady()) {
            co_await Wait::UnscaledSeconds(StickyIdPollSeconds, limit.Token());
        }
    }
    co_return GetStickyId();
}

// Follows the same rule as `GetStickyId`, remembering only a persisted id, but logs nothing.
std::string IdentityService::GetLegacyStickyId() {
    if (!_legacyStickyId.empty()) {
        return _legacyStickyId;
    }
    const StickyId id = _stickyIds.GetLegacy();
    if (id.IsPersisted) {
        _legacyStickyId = id.Value;
    }
    return id.Value;
}

void IdentityService::ResetStickyId() {
    IdentityLogger::StickyId().Warn("ResetStickyId: rotating the sticky id.");
    if (!_stickyIds.Reset()) {
        IdentityLogger::StickyId().ErrorTag(Tag, "ResetStickyId: the persisted sticky id could NOT be deleted; the "
                                                 "previous id will be loaded again on the next call.");
    }
    // Forgotten even if the deletion failed, so that the next call shows what the store really
    // holds. The log flags start over with the new id.
    _stickyId.clear();
    _legacyStickyId.clear();
    _isNotReadyLogged = false;
    _isUnpersistedLogged = false;
}

std::string IdentityService::GetNonStickyId() const {
    return GetOrCreateId(NonStickyIdKey);
}

std::string IdentityService::GetQuorvinId() const {
    return Sdk::AnalyticsUserIdHelper::GetUserId();
}

std::string IdentityService::GetInstallationId() const {
    return GetOrCreateId(InstallationIdKey);
}

// The next `GetInstallationId` creates a new one.
void IdentityService::ClearInstallationId() const {
    Preferences::DeleteKey(InstallationIdKey);
}

std::string IdentityService::GetDeviceId(const NakamaSettingsAsset& settings) {
    return settings.UseStickyId ? GetStickyId() : GetNonStickyId();
}

// Empty without sticky ids, as only those have a legacy form.
std::string IdentityService::GetLegacyDeviceId(const NakamaSettingsAsset& settings) {
    return settings.UseStickyId ? GetLegacyStickyId() : "";
}

Task<UserAuthInfoResult> IdentityService::GetUserAuthInfoAsync(CancellationToken token) const {
    return _selector.GetPrimaryProvider()->AuthenticateAsync(std::move(token));
}

// An unknown provider does not fail the sign-in: it is logged and the primary one is used, so
// check the result if the provider matters.
Task<UserAuthInfoResult> IdentityService::GetUserAuthInfoAsync(const std::string& providerId,
                                                               CancellationToken token) const {
    if (const Ref<IUserAuthProvider> provider = _selector.GetProvider(providerId)) {
        return provider->AuthenticateAsync(std::move(token));
    }
    IdentityLogger::Auth().Warn(
        fmt::format("Requested provider '{}' is not available. Falling back to primary provider '{}'.", providerId,
                    _selector.GetPrimaryProvider()->ProviderId()));
    return GetUserAuthInfoAsync(std::move(token));
}

Task<UserAuthInfoResult> IdentityService::GetUserAuthInfoAsync(AuthProviderType providerType,
                                                               CancellationToken token) const {
    // The enumerator's name serves as the provider id, so renaming one without the other leads to
    // the fallback.
    return GetUserAuthInfoAsync(Enum::Name(providerType), std::move(token));
}

} // namespace Corvel::Backend
