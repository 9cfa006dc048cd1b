#pragma once

#include <exception>
#include <string_view>

namespace Corvel::Sdk {

enum class CrashReporter { None, Firebase };

/// A service that collects crash reports.
class ICrashlyticsProvider {
public:
    virtual ~ICrashlyticsProvider() = default;

    virtual CrashReporter CrashReporterType() const = 0;
    /// The share of players that should use it: 0 for none, negative for an equal part of what the others leave.
    virtual float UserPercentage() const = 0;

    virtual void OnAnalyticsConsent(bool isGiven) = 0;
    virtual void Log(std::string_view message) = 0;
    virtual void LogException(const std::exception_ptr& thrown) = 0;
    virtual void SetCustomData(std::string_view key, std::string_view value) = 0;
    virtual void SetUserId(std::string_view userId) = 0;
};

} // namespace Corvel::Sdk
