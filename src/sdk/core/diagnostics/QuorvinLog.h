#pragma once

#include <string_view>

namespace Corvel::Sdk {

enum class Module {
    NONE = 0,
    ADS = 1,
    ANALYTICS = 2,
    APP_RATER = 4,
    CROSS_PROMO = 8,
    PRIVACY = 16,
    DRAVEL = 32,
    COMMON = 128,
    ALL_MODULES = 255
};

/// The stored numbers of the log's levels: each includes those below it.
enum class QuorvinLogLevel { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

/// The log of the SDK's game-side modules, filtered by a stored level and a stored set of modules. Main thread only.
class QuorvinLog {
public:
    static void LogDebug(Module module, std::string_view tag, std::string_view message);
    static void LogWarning(Module module, std::string_view tag, std::string_view message);
    static void LogError(Module module, std::string_view tag, std::string_view message);
    /// Asserts and exceptions are not written.
    static void Log(Module module, std::string_view tag, std::string_view message, QuorvinLogLevel type);

    /// The bare message, whatever the stored level, while the runtime switch is on.
    static void DebugLogError(std::string_view message);
    static void DebugLogWarning(std::string_view message);
    static void DebugErrorEngineLogger(std::string_view tag, std::string_view message);
    static void DebugLogWarningEngineLogger(std::string_view tag, std::string_view message);

    static bool IsDebugLogsEnabled();
    static void SetLogLevel(QuorvinLogLevel level);

    static inline bool RuntimeQuorvinLogEnabled = true;
};

/// The consent module's own switch over the bare messages.
class QuorvinLogConsent {
public:
    static void DebugLogError(std::string_view message);
    static void DebugLogWarning(std::string_view message);

    static inline bool RuntimeQuorvinLogEnabled = true;
};

} // namespace Corvel::Sdk
