#pragma once

#include <memory>
#include <string_view>

namespace Corvel::Sdk::Qel {

/// The ad network bridge's own log.
class QelLogger {
public:
    enum class LogLevel { None, Error, Warning, Debug };

    /// Takes every message in place of the SDK's log.
    class ICustomLogger {
    public:
        virtual ~ICustomLogger() = default;
        virtual void Log(std::string_view tag, std::string_view message, LogLevel level) = 0;
    };

    static inline LogLevel CurrentLogLevel = LogLevel::Debug;
    static inline std::shared_ptr<ICustomLogger> CustomLogger;

    static void LogError(std::string_view message) { Log(message, LogLevel::Error); }
    static void LogWarning(std::string_view message) { Log(message, LogLevel::Warning); }
    /// Only a custom logger hears these.
    static void LogDebug(std::string_view message) { Log(message, LogLevel::Debug); }

private:
    static void Log(std::string_view message, LogLevel level);
};

} // namespace Corvel::Sdk::Qel
