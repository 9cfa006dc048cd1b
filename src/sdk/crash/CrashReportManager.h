#pragma once

#include "sdk/crash/ICrashlyticsProvider.h"

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Sdk {

struct AdEventParams {
    std::string Network;
    std::string AdType;
    std::string Creative;
    std::string ImpressionId;
};

/// Chooses one crash reporter for this device, keeps the choice between runs, and forwards to it. Without one it does
/// nothing.
class CrashReportManager {
public:
    using Providers = std::vector<std::shared_ptr<ICrashlyticsProvider>>;

    void Initialize(const Providers& providers);
    void OnAnalyticsConsent(bool isGiven) const;

    CrashReporter GetCrashReporter() const;
    /// Takes effect at the next start.
    static void ForceCrashReporter(CrashReporter reporter);
    float GetUserPercentage(CrashReporter reporter) const;

    void Log(std::string_view message) const;
    void LogLevelStart(const std::string& level) const;
    void LogLevelFinish(const std::string& level) const;
    void LogAdEvent(std::string_view name, const AdEventParams& parameters) const;
    void LogException(const std::exception_ptr& thrown) const;
    /// An empty key or value changes nothing.
    void SetCustomData(std::string_view key, std::string_view value) const;
    void SetUserId(std::string_view userId) const;

private:
    struct Bucket {
        std::shared_ptr<ICrashlyticsProvider> Provider;
        float Percentage;
    };

    const Bucket* Find(CrashReporter reporter) const;
    void ShareOut(const Providers& providers);
    float TotalPercentage() const;
    const Bucket* FindStoredChoice() const;
    const Bucket* Draw() const;

    std::vector<Bucket> _buckets;
    std::shared_ptr<ICrashlyticsProvider> _crashReporter;
};

} // namespace Corvel::Sdk
