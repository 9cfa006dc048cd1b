/*
 * Fetches the remote configuration once per run, saves its text for the next run, and serves items
 * by class name from the parsed copy held in State. Initialize starts a task that registers the
 * segmentation parameters, builds the address from them and waits for the answer up to a time-out.
 * After that the callback runs, while the request may go on and still replace the configuration.
 * Readers go through ItemsOf, which turns to the shipped document for a class the answer lacks.
 */
#include "sdk/remoteconfig/DravelManager.h"

#include "engine/async/Task.h"
#include "engine/async/Waits.h"
#include "engine/data/Fields.h"
#include "engine/data/TimeSpan.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/UntilShutdown.h"
#include "features/ShippedConfiguration.h"
#include "sdk/Blackboard.h"
#include "sdk/QuorvinSettings.h"
#include "sdk/core/diagnostics/QuorvinLog.h"
#include "sdk/core/utils/Extensions.h"
#include "sdk/core/utils/PlatformUtils.h"
#include "sdk/remoteconfig/DravelAbTestsTracker.h"
#include "sdk/remoteconfig/DravelSegmentationManager.h"
#include "sdk/remoteconfig/QuorvinConfig.h"
#include "sdk/tracking/AnalyticsManager.h"
#include "sdk/tracking/AppAnalyticsInfo.h"
#include "sdk/tracking/QxParamsBridge.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace Corvel::Sdk {
namespace {

constexpr std::string_view Tag = "DravelManager";
constexpr const char* ConfigKey = "RemoteConfigJson";
constexpr const char* UrlKey = "RemoteConfigUrl";

constexpr int TimeoutWithoutCacheMs = 5000;
/// How many time-outs the request may go on for, after the start-up has left it behind.
constexpr int RequestPatience = 60;
constexpr float ShortestRequestSeconds = 5.f;
constexpr int StatusOk = 200;
constexpr int StatusNoContent = 204;

struct RemoteConfigConfiguration {
    static constexpr std::string_view ClassName = "Quorvin.Tallix.RemoteConfig.RemoteConfigConfiguration";

    // Read from the configuration already applied, so a value the service sends governs the wait
    // of a later start.
    int initTimeoutInMillisecondsWithCache = 2000;

    CORVEL_FIELDS(initTimeoutInMillisecondsWithCache)
};

struct QuorvinDebug {
    bool Authorized = false;

    CORVEL_FIELDS(Authorized)
};

bool HasService() {
    return QuorvinSettings::Get().UseRemoteConfig && !QuorvinSettings::Get().RemoteConfigUrl.empty();
}

std::optional<Json> ParseConfiguration(std::string_view text) {
    auto parsed = Json::TryParse(text);
    return parsed && parsed->IsObject() ? parsed : std::nullopt;
}

// Built on first use, when it parses the saved answer. GetRawConfiguration must therefore not call
// State(), or the construction would enter itself.
struct DravelState {
    Json Applied = ParseConfiguration(DravelManager::GetRawConfiguration()).value_or(Json());
    Action Callback;
    std::string Message;
    bool InitCalled = false;
    bool InitFinished = false;
};

DravelState& State() {
    return Engine::UntilShutdown<DravelState>();
}

// Reached both on a time-out and at the end of the task; the flag lets only the first through. It
// is set before the callback runs, so a callback that calls Initialize again finds the start
// finished.
void FinishInitialization() {
    if (!std::exchange(State().InitFinished, true)) {
        Log::Guard(std::exchange(State().Callback, nullptr));
    }
}

int ChooseTimeoutMs() {
    if (!DravelManager::HasCache()) {
        return TimeoutWithoutCacheMs;
    }
    // A negative value becomes zero, which means that the start does not wait at all.
    return std::max(DravelManager::GetItemOrDefault<RemoteConfigConfiguration>().initTimeoutInMillisecondsWithCache, 0);
}

void Report(DravelInitAnalyticsInfo info, std::string message) {
    // These two are read after Accept has run, since its result is an argument of the call.
    // Following a good first answer, HasCache is thus already true.
    info.HasCache = DravelManager::HasCache();
    info.FormatIssue = !DravelManager::GetAssignment().IsValid();
    QuorvinLog::LogDebug(Module::DRAVEL, Tag, message);
    State().Message = std::move(message);
    AnalyticsManager::Events().OnQnStatusEvent.Raise(info);
}

/// Saves and applies a valid answer, and says what became of it.
std::string Accept(const HttpResponse& response) {
    if (!response.Error.empty()) {
        return "Init failed with error: " + response.Error;
    }
    if (response.StatusCode == StatusNoContent) {
        return "Init failed: no configuration for this app";
    }
    // Parsed before it is saved, so that a portal's page cannot replace a good configuration.
    auto parsed = response.StatusCode == StatusOk ? ParseConfiguration(response.Body) : std::nullopt;
    if (!parsed) {
        return fmt::format("Init failed: responseCode: {} response: {}", response.StatusCode, response.Body);
    }
    // Both assignments are read from Applied, so this one must be taken before the move below, or
    // the tracker would see no change.
    const QuorvinConfig before = DravelManager::GetAssignment();
    Blackboard::SetPersistent(ConfigKey, response.Body);
    State().Applied = std::move(*parsed);
    const QuorvinConfig after = DravelManager::GetAssignment();
    DravelAbTestsTracker::TrackAbTestModifications(before, after);
    return "Init succeeded - Save and load config: " + response.Body +
           (after.IsValid() ? "" : " (the AB tests are misconfigured, please check the AB tests and the cohorts)");
}

Task<> LoadConfigurationAsync() {
    const int timeoutMs = ChooseTimeoutMs();
    if (!HasService() || !Reachability::IsOnline()) {
        // No request is made, and the caller runs the callback once this returns.
        Report({.HasTimeout = true, .Timeout = timeoutMs}, "Dravel TimeOut - Internet is not reachable");
        co_return;
    }
    const std::string url = DravelManager::GetNextSessionConfigurationUrl();
    Blackboard::SetPersistent(UrlKey, url);

    const double startedAt = Clock::Monotonic();
    const float timeoutSeconds = static_cast<float>(timeoutMs) / 1000.f;
    // The lower bound lets a time-out of zero still fetch the next session's configuration.
    const Task<HttpResponse> request =
        Http::GetAsync(url, std::max(timeoutSeconds * RequestPatience, ShortestRequestSeconds));
    // With zero the wait is skipped altogether, and the start counts as late.
    const bool isLate = timeoutMs == 0 || !co_await Wait::Within(request, timeoutSeconds);
    if (isLate) {
        Report({.HasTimeout = true, .Timeout = timeoutMs}, "Dravel TimeOut");
        // Lets the game go on with the configuration it has; the later call in InitializeAsync
        // then does nothing.
        FinishInitialization();
    }

    // A late answer is awaited here and applied too, so items read before and after it can differ
    // within one run.
    const HttpResponse response = co_await request;
    // After a time-out this is the second status event of the start, now with the real response
    // code and duration.
    Report({.HttpResponseCode = response.StatusCode,
            .DurationInMilliseconds = TimeSpan::FromSeconds(Clock::Monotonic() - startedAt).TotalMilliseconds(),
            .HasTimeout = isLate,
            .Timeout = timeoutMs,
            .PayloadSize = std::ssize(response.Body)},
           Accept(response));
}

Task<> InitializeAsync() {
    try {
        // Must come before the load: the address is built from the parameters that this registers.
        DravelSegmentationManager::Start();
        co_await LoadConfigurationAsync();
    } catch (const std::exception& error) {
        QuorvinLog::LogError(Module::DRAVEL, Tag,
                             fmt::format("Dravel initialization error failed with exception: {}", error.what()));
    }
    // Outside the try block, so that a failed start still calls back.
    FinishInitialization();
}

} // namespace

void DravelManager::Initialize(Action callback) {
    if (!std::exchange(State().InitCalled, true)) {
        // Stored before the task starts, because an offline start has nothing to wait for and may
        // finish at once.
        State().Callback = std::move(callback);
        InitializeAsync().Forget();
    } else if (State().InitFinished) {
        callback();
    }
}

QuorvinConfig DravelManager::GetAssignment() {
    // QuorvinConfig has no ClassName of its own, so the name has to be passed.
    return GetItemOrDefault<QuorvinConfig>("Quorvin_Config");
}

std::vector<std::string> DravelManager::GetSegmentationUuidsAsList() {
    return QuorvinConfig::ToList(GetAssignment().SegmentIds);
}

std::string DravelManager::GetAbTestCohortNames() {
    return GetAssignment().CohortNames;
}

std::vector<std::string> DravelManager::GetAbTestCohortNamesAsList() {
    return QuorvinConfig::ToList(GetAbTestCohortNames());
}

bool DravelManager::GetDebuggerAuthorization() {
    return GetItemOrDefault<QuorvinDebug>("Quorvin_Debug").Authorized;
}

void DravelManager::SaveAndRefreshConfig(std::string_view json) {
    // Parsed and checked in a local first, so a bad text leaves the configuration in force
    // untouched.
    Json parsed = Json::Parse(json);
    if (!parsed.IsObject()) {
        throw JsonError("the configuration is no JSON object");
    }
    State().Applied = std::move(parsed);
}

std::string DravelManager::GetRawConfiguration() {
    // Without a service a saved answer is ignored, which also makes HasCache false.
    return HasService() ? Blackboard::GetPersistent(ConfigKey) : "";
}

std::string DravelManager::GetSavedUrl() {
    return Blackboard::GetPersistent(UrlKey);
}

std::string DravelManager::GetNextSessionConfigurationUrl() {
    const QxParams variables = QxParamsBridge::GetQxParams();
    Extensions::Query query(variables.begin(), variables.end());
    query.emplace_back("bundle_id", PlatformUtils::BundleId);
    query.emplace_back("app_version", PlatformUtils::Version);
    query.emplace_back("platform", PlatformUtils::PlatformString);
    return QuorvinSettings::Get().RemoteConfigUrl + "/api/settings" + Extensions::ToQueryString(query);
}

const std::string& DravelManager::LastInitMessage() {
    return State().Message;
}

// A class named in the answer hides the shipped items, even when its list is empty. The span
// points into Applied or the shipped document, so it must not be kept across a change of Applied.
std::span<const Json> DravelManager::ItemsOf(std::string_view className) {
    const Json* served = State().Applied.Find(className);
    const Json& items = served ? *served : ShippedConfiguration::Document()[className];
    // What is neither a list nor absent is one item, so that a malformed one is reported when it is read.
    return items.IsArray() || items.IsNull() ? std::span(items.Items()) : std::span(&items, 1);
}

// A failed read may leave the item half filled; the callers drop it and try the next one.
bool DravelManager::TryReadItem(std::string_view className, const Json& json, const JsonBinding& item) {
    try {
        item.Read(json);
        return true;
    } catch (const JsonError& error) {
        Log::Error(fmt::format("Error when deserializing object: {} {} (in {})", json.Dump(), error.what(), className));
        return false;
    }
}

} // namespace Corvel::Sdk
