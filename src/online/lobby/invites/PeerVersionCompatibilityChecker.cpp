/*
 * Judges whether other players' client versions can play with the local one. A check starts the
 * load of a compatibility graph if none is loaded or loading, gets the peers' versions from a
 * timed cache or the users service, and passes each to Evaluate. Until a graph is there, or when
 * its load fails, versions must be exactly equal. The graph, the version cache and the load flag
 * are shared by all checks, so the same peer can be judged differently once the graph arrives.
 */
#include "online/lobby/invites/PeerVersionCompatibilityChecker.h"

#include "backend/services/CorvelCustomFeaturesService.h"
#include "backend/services/CorvelNakamaPackage.h"
#include "backend/services/CorvelUsersService.h"
#include "core/logging/VandorLogger.h"
#include "engine/async/Waits.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "online/lobby/bonus/PartyForceUpdatePopup.h"
#include "social/session/NakamaFeaturesService.h"
#include "social/session/NakamaService.h"
#include "ui/framework/UIController.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

constexpr std::string_view ExactMatch = "; requiring an exact version match.";

void Warn(std::string_view message) {
    VandorLogger::LogWarning(message, LogCategory::Nakama);
}

void Error(std::string_view message) {
    VandorLogger::LogError(message, LogCategory::Nakama);
}

} // namespace

PeerVersionCompatibilityChecker::PeerVersionCompatibilityChecker(float cacheTtl, CancellationToken lifetimeToken,
                                                                 std::string_view localVersion)
    : _cacheTtl(cacheTtl), _lifetimeToken(std::move(lifetimeToken)) {
    // An empty argument means the running application's version. If parsing fails, the flag stays
    // false and no peer can come out as compatible or newer.
    _localVersionParsed = TryParseClientVersion(
        localVersion.empty() ? std::string_view(Application::Version) : localVersion, _localVersion);
    // GetClientVersions tests this pointer but does not look the service up again, so the package
    // should offer it before this object is built.
    _usersService = Backend::CorvelNakamaPackage::TryGet<Backend::CorvelUsersService>();
    if (!_usersService) {
        Error("[RoomInvites] Failed to get Nakama users service; peer version checks will treat every peer as "
              "Unknown.");
    }
    _customFeaturesService = Backend::CorvelNakamaPackage::TryGet<Backend::CorvelCustomFeaturesService>();
    if (!_customFeaturesService) {
        Error("[RoomInvites] Failed to get Nakama custom features service; peer version checks will require an exact "
              "version match.");
    }
}

bool PeerVersionCompatibilityChecker::TryParseClientVersion(std::string_view text, VersionData& version) {
    // The QA build's text is mapped to a fixed version before the parser sees it. This serves the
    // local version and peers alike, so without a graph two QA builds count as equal.
    if (text == QaBuildVersion) {
        version = QaBuildVersionData;
        return true;
    }
    return VersionParser::TryParse(text, version);
}

void PeerVersionCompatibilityChecker::PrewarmCompatibilityConfig() {
    PrewarmOnceSignedIn().Forget();
}

Task<> PeerVersionCompatibilityChecker::PrewarmOnceSignedIn() {
    // Offline there is no graph to load, and a try would only fail: the first sign-in loads it.
    co_await Wait::Until([this] { return _nakamaService.TryGet() && _nakamaService->IsReady(); }, _lifetimeToken);
    StartCompatibilityGraphLoad();
}

void PeerVersionCompatibilityChecker::StartCompatibilityGraphLoad() {
    // True while a load runs and after one has succeeded. A failed load resets it, so the next
    // check tries again and a loaded graph is never replaced.
    if (_compatibilityGraphLoadStarted) {
        return;
    }
    // Set before the call, so that a load which fails without suspending can still reset it.
    _compatibilityGraphLoadStarted = true;
    _compatibilityGraphLoad = LoadCompatibilityGraph();
}

Task<> PeerVersionCompatibilityChecker::LoadCompatibilityGraph() {
    std::optional<VersionCompatibilityGraph> graph;
    try {
        if (const auto& features = _nakamaFeaturesService.TryGet()) {
            // The instance ids are read from this same service below, so its configs have to be
            // ready first.
            co_await features->WaitUntilFeatureConfigsReadyAsync(_lifetimeToken);
        }
        if (!_customFeaturesService || !_customFeaturesService->IsReady()) {
            Warn(fmt::format("[RoomInvites] Custom features service is not ready{}", ExactMatch));
        } else if (const std::string instanceId = ResolveCompatibilityInstanceId(); !instanceId.empty()) {
            graph = co_await FetchCompatibilityGraph(instanceId);
        }
    } catch (const OperationCancelled&) {
        // The owner has gone.
    } catch (...) {
        // The failure ends here instead of reaching those who wait on the load; they go on with
        // exact matching.
        Warn(fmt::format("[RoomInvites] Failed to load version compatibility config ({}){}",
                         Log::Describe(std::current_exception()), ExactMatch));
    }
    // Failed attempts come through here as well, with an empty graph, and that is what reopens the
    // load for a later check.
    _compatibilityGraph = std::move(graph);
    if (!_compatibilityGraph) {
        _compatibilityGraphLoadStarted = false;
    }
}

// An empty result means that there is no features service or no running instance; the caller then
// skips the fetch and logs nothing.
std::string PeerVersionCompatibilityChecker::ResolveCompatibilityInstanceId() {
    const auto& features = _nakamaFeaturesService.TryGet();
    if (!features) {
        return {};
    }
    const std::vector<std::string> ids = features->GetInstanceIds(VersionCompatibilityFeatureId);
    if (ids.empty()) {
        return {};
    }
    if (ids.size() > 1) {
        Error(fmt::format("[RoomInvites] Feature '{}' has {} running instances; using the first one.",
                          VersionCompatibilityFeatureId, ids.size()));
    }
    return ids.front();
}

// The id is taken by value because the coroutine still needs it after suspending, to find its
// entry in the answer.
Task<std::optional<VersionCompatibilityGraph>>
PeerVersionCompatibilityChecker::FetchCompatibilityGraph(std::string instanceId) {
    const auto configs = co_await _customFeaturesService->GetConfigsAsync({instanceId}, _lifetimeToken);
    const auto entry = configs.find(instanceId);
    if (entry == configs.end() || entry->second.Config.empty()) {
        Warn(fmt::format("[RoomInvites] Feature '{}' returned no config{}", VersionCompatibilityFeatureId, ExactMatch));
        co_return std::nullopt;
    }
    auto graph = VersionCompatibilityGraph::TryParse(entry->second.Config);
    if (!graph) {
        Error(fmt::format("[RoomInvites] Feature '{}' config is not a JSON map of version links{}",
                          VersionCompatibilityFeatureId, ExactMatch));
        co_return std::nullopt;
    }
    // Bad links do not reject the config: the graph is still returned and used with the links that
    // did parse.
    if (graph->InvalidEntryCount() > 0) {
        Error(fmt::format("[RoomInvites] Version compatibility config has {} link(s) with an unparseable version; "
                          "they are ignored.",
                          graph->InvalidEntryCount()));
    }
    co_return graph;
}

// Call StartCompatibilityGraphLoad first, as it assigns the task waited on here. A timeout is
// logged and not thrown, and a load that ended in failure also returns normally, so the caller
// must not assume that a graph exists afterwards.
Task<> PeerVersionCompatibilityChecker::WaitForCompatibilityGraph() {
    if (_compatibilityGraph) {
        co_return;
    }
    const bool loaded = co_await Wait::Within(_compatibilityGraphLoad, CompatibilityConfigWaitTimeout, _lifetimeToken);
    if (!loaded) {
        Warn(fmt::format("[RoomInvites] Version compatibility config not loaded after {}s{}",
                         CompatibilityConfigWaitTimeout, ExactMatch));
    }
}

Task<std::map<std::string, std::string>>
PeerVersionCompatibilityChecker::GetClientVersions(std::vector<std::string> userIds, bool useCache) {
    // Taken before the request, so an entry's age includes the time that the fetch took. With a
    // lifetime of 60, a version stamped at 100 is served at 159 and fetched again at 160.
    const float now = Time::UnscaledNow();
    std::map<std::string, std::string> result;
    std::vector<std::string> toFetch;
    for (const std::string& id : userIds) {
        const auto cached = _versionCache.find(id);
        // Turning the cache off skips reading it, but the fetched versions are still stored for
        // later calls.
        if (useCache && cached != _versionCache.end() && now - cached->second.FetchedAt < _cacheTtl) {
            result[id] = cached->second.Version;
        } else {
            toFetch.push_back(id);
        }
    }
    // Without a ready service the cached versions are still returned; the other ids are missing
    // from the map, which the checks turn into Unknown.
    if (toFetch.empty() || !_usersService || !_usersService->IsReady()) {
        co_return result;
    }
    const auto fetched = co_await _usersService->GetUserClientVersionsAsync(toFetch, _lifetimeToken);
    for (const auto& [id, version] : fetched) {
        result[id] = version;
        // An empty version is returned but not cached, so that the user is asked about again next
        // time.
        if (!version.empty()) {
            _versionCache[id] = {.Version = version, .FetchedAt = now};
        }
    }
    co_return result;
}

PeerVersionCompatibility
PeerVersionCompatibilityChecker::Evaluate(const std::optional<std::string>& versionString) const {
    if (!versionString || versionString->empty()) {
        return PeerVersionCompatibility::Unknown;
    }
    // Compatibility comes before order, because the graph may link versions that differ.
    // PeerOutdated is what remains: a peer neither compatible nor newer, which includes one whose
    // text does not parse.
    if (IsVersionCompatible(*versionString)) {
        return PeerVersionCompatibility::Compatible;
    }
    if (IsVersionNewer(*versionString)) {
        return PeerVersionCompatibility::LocalOutdated;
    }
    return PeerVersionCompatibility::PeerOutdated;
}

bool PeerVersionCompatibilityChecker::IsVersionCompatible(const std::string& peer) const {
    VersionData peerVersion;
    if (!_localVersionParsed || !TryParseClientVersion(peer, peerVersion)) {
        return false;
    }
    // A loaded graph replaces the equality test rather than adding to it, so even equal versions
    // are put to the graph.
    return _compatibilityGraph ? _compatibilityGraph->AreCompatible(_localVersion, peerVersion)
                               : _localVersion == peerVersion;
}

bool PeerVersionCompatibilityChecker::IsVersionNewer(const std::string& peer) const {
    VersionData peerVersion;
    if (!_localVersionParsed || !TryParseClientVersion(peer, peerVersion)) {
        return false;
    }
    return peerVersion > _localVersion;
}

Task<PeerVersionCompatibility> PeerVersionCompatibilityChecker::CheckPeer(std::string userId, bool useCache,
                                                                          bool waitForCompatibilityConfig) {
    // Started before the versions are requested, so that the graph can load while that request is
    // under way.
    StartCompatibilityGraphLoad();
    const auto versions = co_await GetClientVersions({userId}, useCache);
    if (waitForCompatibilityConfig) {
        co_await WaitForCompatibilityGraph();
    }
    const auto found = versions.find(userId);
    co_return Evaluate(found == versions.end() ? std::nullopt : std::optional(found->second));
}

// Does not wait for the graph, so a call made while it is loading judges by exact equality. Every
// requested id gets an entry, Unknown if no version was found, and repeated ids share one.
Task<std::map<std::string, PeerVersionCompatibility>>
PeerVersionCompatibilityChecker::CheckPeers(std::vector<std::string> userIds) {
    StartCompatibilityGraphLoad();
    const auto versions = co_await GetClientVersions(userIds, /*useCache=*/true);
    std::map<std::string, PeerVersionCompatibility> result;
    for (const std::string& id : userIds) {
        const auto found = versions.find(id);
        result[id] = Evaluate(found == versions.end() ? std::nullopt : std::optional(found->second));
    }
    co_return result;
}

void PeerVersionCompatibilityChecker::ShowIncompatiblePopup(PeerVersionCompatibility result) {
    // Any result other than LocalOutdated opens the popup as if the friend had the older version,
    // Compatible and Unknown included, so callers choose when to show it.
    OpenIncompatiblePopup(result == PeerVersionCompatibility::LocalOutdated);
}

void PeerVersionCompatibilityChecker::OpenIncompatiblePopup(bool friendHasNewerVersion) {
    const auto& ui = _uiController.TryGet();
    if (!ui) {
        return;
    }
    ui->OpenPopup<PartyForceUpdatePopup>(_lifetimeToken, PartyForceUpdatePopupData(friendHasNewerVersion),
                                         {.Origin = UINavigationOrigin::Neutral})
        .Forget();
}

} // namespace Corvel
