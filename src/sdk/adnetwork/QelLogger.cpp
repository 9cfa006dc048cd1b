/*
 * Filters a message by level, then gives it to the custom logger or, without one, to the SDK's log
 * through the engine thread's executor.
 */
#include "sdk/adnetwork/QelLogger.h"

#include "sdk/core/diagnostics/QuorvinLog.h"
#include "sdk/core/utils/EngineThreadExecutor.h"

namespace Corvel::Sdk::Qel {

void QelLogger::Log(std::string_view message, LogLevel level) {
    static constexpr std::string_view Tag = "[QelSdk]";
    // Levels rise from None to Debug: with Warning set, Debug is dropped and Error passes.
    if (CurrentLogLevel < level) {
        return;
    }
    if (CustomLogger) {
        CustomLogger->Log(Tag, message, level);
    } else if (level != LogLevel::Debug) {
        const auto write = level == LogLevel::Error ? QuorvinLog::LogError : QuorvinLog::LogWarning;
        // The text is copied, because the view may no longer be valid when the task runs.
        EngineThreadExecutor::Execute([write, text = std::string(message)] { write(Module::ADS, Tag, text); });
    }
}

} // namespace Corvel::Sdk::Qel
