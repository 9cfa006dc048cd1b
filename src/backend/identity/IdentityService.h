#pragma once

#include "backend/identity/providers/UserAuthProviderSelector.h"
#include "backend/identity/sticky/StickyIdService.h"

#include <string>

namespace Corvel::Backend {

struct NakamaSettingsAsset;

/// Who this device and this player are, as far as the device can tell without the server.
class IdentityService final : public Object {
public:
    static constexpr const char* NonStickyIdKey = "identity.nonstickyid";

    IdentityService(UserAuthProviderSelector selector, StickyIdWrapper stickyIds);

    /// The id that outlasts the save. Empty while its storage cannot be read.
    std::string GetStickyId();
    /// Ends as cancelled also when the time runs out.
    Task<std::string> GetStickyIdAsync(int timeoutSeconds = 10, CancellationToken token = {});
    bool IsStickyIdReady() const { return _stickyIds.IsReady(); }
    std::string GetLegacyStickyId();
    /// Makes this another device.
    void ResetStickyId();

    /// An id that goes when the save does.
    std::string GetNonStickyId() const;
    /// The name under which analytics knows the player.
    std::string GetQuorvinId() const;
    /// An id that goes at every logout.
    std::string GetInstallationId() const;
    void ClearInstallationId() const;

    /// The id with which the device signs in. Log only its `NakamaLogger::Fingerprint`.
    std::string GetDeviceId(const NakamaSettingsAsset& settings);
    /// Empty unless the sticky id is in use.
    std::string GetLegacyDeviceId(const NakamaSettingsAsset& settings);

    // A provider that is not there gives way to the primary one.
    Task<UserAuthInfoResult> GetUserAuthInfoAsync(CancellationToken token = {}) const;
    Task<UserAuthInfoResult> GetUserAuthInfoAsync(const std::string& providerId, CancellationToken token = {}) const;
    Task<UserAuthInfoResult> GetUserAuthInfoAsync(AuthProviderType providerType, CancellationToken token = {}) const;

private:
    UserAuthProviderSelector _selector;
    StickyIdWrapper _stickyIds;
    // Kept only once they are persisted.
    std::string _stickyId;
    std::string _legacyStickyId;
    bool _isNotReadyLogged = false;
    bool _isUnpersistedLogged = false;
};

} // namespace Corvel::Backend
