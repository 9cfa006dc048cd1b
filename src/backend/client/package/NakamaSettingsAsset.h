#pragma once

#include "backend/client/records/NakamaEnvironment.h"
#include "engine/data/Fields.h"
#include "engine/data/TimeSpan.h"

#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Backend {

/// Where a server is, and the key that it asks for.
struct NakamaEnvironmentDefinition {
    /// With scheme and port.
    std::string host;
    std::string serverKey;
    int cloudProjectNumber = 0;
    /// The pin of the server's certificate, when it is known before the first contact.
    std::string fingerprint;

    bool IsEmpty() const { return host.empty() || serverKey.empty(); }
    CORVEL_FIELDS(host, serverKey, cloudProjectNumber, fingerprint)
};

struct NakamaCustomEnvironmentDefinition : NakamaEnvironmentDefinition {
    std::string name;
    CORVEL_DERIVED_FIELDS(NakamaEnvironmentDefinition, name)
};

/// Every tunable of the backend client, from assets/config/settings/NakamaSettings.json.
struct NakamaSettingsAsset {
    static constexpr int DefaultInitTimeoutMs = 60'000;

    /// The one record of this run, which a test may change; null when the file is missing.
    static NakamaSettingsAsset* Load();

    NakamaEnvironment Environment = NakamaEnvironment::Development;
    NakamaEnvironmentDefinition DevServer;
    NakamaEnvironmentDefinition ProdServer;
    std::vector<NakamaCustomEnvironmentDefinition> CustomEnvironments;
    std::string ActiveCustomEnvironmentName;

    /// Whether the device signs in with the id that outlasts its save.
    bool UseStickyId = true;
    bool EnableProfiler = false;
    bool EnableTraceLogs = false;
    /// Whether the package signs in by itself, without the game's asking.
    bool AutoAuth = false;
    std::string AccountConflictResolverClass;
    std::string LegacyDeviceMigratorClass;
    bool UpdateCheckOncePerVersion = true;
    int UpdateCheckCacheTtlMinutes = 60;
    int MaxAuthRetries = 5;
    int AuthRetryBaseDelayMs = 2'000;
    int AuthRetryMaxDelayMs = 30'000;
    int InitTimeoutMs = DefaultInitTimeoutMs;
    int PlayerProfileCacheCapacity = 50;
    /// 0 switches the cache off.
    int PlayerProfileCacheTtlSeconds = 300;
    bool EnableFcm = false;
    bool DeferFcmUntilOptIn = false;
    bool EnableAutoPresence = false;

    /// The active custom environment, if it is complete; otherwise the development or the production server.
    NakamaEnvironmentDefinition EnvironmentDefinition() const;
    const NakamaCustomEnvironmentDefinition* FindCustomEnvironment(std::string_view name) const;
    int ResolveInitTimeoutMs() const { return InitTimeoutMs < 1 ? DefaultInitTimeoutMs : InitTimeoutMs; }
    TimeSpan CacheTtl() const { return TimeSpan::FromSeconds(PlayerProfileCacheTtlSeconds); }

    /// Also leaves the custom environment.
    void SetEnvironment(NakamaEnvironment environment);
    void SetActiveCustomEnvironment(std::string name);
    /// CORVEL_BACKEND_HOST, CORVEL_BACKEND_KEY and CORVEL_BACKEND_PIN, when set, name the server of both built-in
    /// environments.
    void ApplyProcessEnvironment();

    CORVEL_FIELDS(Environment, DevServer, ProdServer, CustomEnvironments, ActiveCustomEnvironmentName, UseStickyId,
                  EnableProfiler, EnableTraceLogs, AutoAuth, AccountConflictResolverClass, LegacyDeviceMigratorClass,
                  UpdateCheckOncePerVersion, UpdateCheckCacheTtlMinutes, MaxAuthRetries, AuthRetryBaseDelayMs,
                  AuthRetryMaxDelayMs, InitTimeoutMs, PlayerProfileCacheCapacity, PlayerProfileCacheTtlSeconds,
                  EnableFcm, DeferFcmUntilOptIn, EnableAutoPresence)
};

} // namespace Corvel::Backend
