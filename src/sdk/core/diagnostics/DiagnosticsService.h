#pragma once

#include "engine/data/Fields.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Corvel::Sdk {

enum class LogVerbosity { Debug, Info, Warning, Error };
enum class LogChannelType { None = 0, Local = 1, Remote = 2, All = 3 };

/// Somewhere that categories write to. Any thread may call it.
class ILogAdapter {
public:
    virtual ~ILogAdapter() = default;

    /// It hears the categories that write to all of these channels.
    virtual LogChannelType ChannelFilter() const = 0;
    virtual void Write(LogVerbosity level, std::string_view category, std::string_view message) = 0;
};

struct LogSettings {
    LogVerbosity Verbosity = LogVerbosity::Debug;
    bool RuntimeDebugLogsEnabled = true;
    bool EnableLogTimestamps = false;

    CORVEL_FIELDS(Verbosity, RuntimeDebugLogsEnabled, EnableLogTimestamps)
};

/// What the categories obey, and the adapters that they write to besides the engine's log. Change it only at start-up.
struct DiagnosticsService : LogSettings {
    explicit DiagnosticsService(const LogSettings& settings = {}) : LogSettings(settings) {}

    std::vector<std::shared_ptr<ILogAdapter>> Adapters;
};

} // namespace Corvel::Sdk
