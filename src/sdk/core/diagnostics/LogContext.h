#pragma once

#include "sdk/core/diagnostics/DiagnosticsService.h"
#include "sdk/core/diagnostics/LogCategory.h"
#include "sdk/core/services/LazyRef.h"

#include <map>
#include <mutex>
#include <string>

namespace Corvel::Sdk {

/// A package's family of log categories. Safe on any thread.
class LogContext {
public:
    explicit LogContext(std::string name) : _name(std::move(name)) {}

    /// Lasts as long as the context. The channels of the first request for a name hold.
    const LazyRef<LogCategory>& GetOrCreateCategory(const std::string& name,
                                                    LogChannelType channelType = LogChannelType::All);

private:
    std::string _name;
    std::mutex _lock;
    std::map<std::string, LazyRef<LogCategory>> _categories;
};

/// The categories of the core package.
class CoreLogger {
public:
    static LogCategory& Core();
    static LogCategory& External();
};

} // namespace Corvel::Sdk
