#pragma once

#include "core/services/CachedService.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/object/Object.h"
#include "utils/versioning/VersionCompatibilityGraph.h"
#include "utils/versioning/VersionData.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

namespace Backend {
class CorvelCustomFeaturesService;
class CorvelUsersService;
} // namespace Backend

class NakamaFeaturesService;
class NakamaService;
class UIController;

enum class PeerVersionCompatibility { Compatible, PeerOutdated, LocalOutdated, Unknown };

struct CachedClientVersion {
    std::string Version;
    /// Unscaled seconds.
    float FetchedAt = 0.f;
};

/// Whether another player's game can share a party room with this one. Versions that differ may still play together
/// when the server's compatibility settings link them; whenever those are missing or late, only equal versions do.
class PeerVersionCompatibilityChecker final : public Object {
public:
    static constexpr std::string_view QaBuildVersion = "999";
    static constexpr VersionData QaBuildVersionData{999, 999, 999};
    static constexpr std::string_view VersionCompatibilityFeatureId = "g_mp_version_compatibility";
    static constexpr float CompatibilityConfigWaitTimeout = 3.f;

    /// The local version is this build's unless a test gives another.
    PeerVersionCompatibilityChecker(float cacheTtl, CancellationToken lifetimeToken,
                                    std::string_view localVersion = {});

    /// Loads the compatibility settings as soon as the player is signed in.
    void PrewarmCompatibilityConfig();
    /// A failure of the backend's answer reaches the caller.
    Task<PeerVersionCompatibility> CheckPeer(std::string userId, bool useCache, bool waitForCompatibilityConfig);
    /// From the cache where it is fresh, without waiting for the compatibility settings.
    Task<std::map<std::string, PeerVersionCompatibility>> CheckPeers(std::vector<std::string> userIds);
    void ShowIncompatiblePopup(PeerVersionCompatibility result);

    static bool TryParseClientVersion(std::string_view text, VersionData& version);
    /// As the rules stand now, with or without the compatibility settings.
    PeerVersionCompatibility Evaluate(const std::optional<std::string>& versionString) const;

private:
    Task<> PrewarmOnceSignedIn();
    void StartCompatibilityGraphLoad();
    Task<> LoadCompatibilityGraph();
    std::string ResolveCompatibilityInstanceId();
    Task<std::optional<VersionCompatibilityGraph>> FetchCompatibilityGraph(std::string instanceId);
    Task<> WaitForCompatibilityGraph();
    Task<std::map<std::string, std::string>> GetClientVersions(std::vector<std::string> userIds, bool useCache);
    bool IsVersionCompatible(const std::string& peer) const;
    bool IsVersionNewer(const std::string& peer) const;
    void OpenIncompatiblePopup(bool friendHasNewerVersion);

    std::shared_ptr<Backend::CorvelUsersService> _usersService;
    std::shared_ptr<Backend::CorvelCustomFeaturesService> _customFeaturesService;
    CachedService<UIController> _uiController;
    CachedService<NakamaFeaturesService> _nakamaFeaturesService;
    CachedService<NakamaService> _nakamaService;
    std::map<std::string, CachedClientVersion, std::less<>> _versionCache;
    VersionData _localVersion;
    bool _localVersionParsed = false;
    float _cacheTtl = 0.f;
    CancellationToken _lifetimeToken;
    std::optional<VersionCompatibilityGraph> _compatibilityGraph;
    bool _compatibilityGraphLoadStarted = false;
    Task<> _compatibilityGraphLoad;
};

} // namespace Corvel
