#pragma once

#include "engine/data/Json.h"
#include "sdk/crash/ICrashlyticsProvider.h"

#include <deque>
#include <exception>
#include <limits>
#include <string>
#include <string_view>

namespace Corvel::Sdk {

/// The desktop's crash reporter. It remembers the latest breadcrumbs and, while the player consents to analytics,
/// writes them with each reported exception to crash-report.json in the data directory. Nothing leaves the machine.
class FirebaseCrashlyticsProvider final : public ICrashlyticsProvider {
public:
    CrashReporter CrashReporterType() const override { return CrashReporter::Firebase; }
    float UserPercentage() const override { return std::numeric_limits<float>::lowest(); }

    void OnAnalyticsConsent(bool isGiven) override;
    void Log(std::string_view message) override;
    void LogException(const std::exception_ptr& thrown) override;
    void SetCustomData(std::string_view key, std::string_view value) override { _keys.Set(key, value); }
    void SetUserId(std::string_view userId) override { _userId = userId; }

private:
    void StampReports();

    bool _isCollecting = false;
    std::string _userId;
    Json _keys = Json::MakeObject();
    std::deque<std::string> _breadcrumbs;
};

} // namespace Corvel::Sdk
