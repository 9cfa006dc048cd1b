/*
 * Hands out named categories from one map, each made on its first use.
 */
#include "sdk/core/diagnostics/LogContext.h"

#include <memory>

namespace Corvel::Sdk {
namespace {

LogCategory& CoreCategory(const std::string& name) {
    // Built on the first call, so it is ready even for a caller that logs during static
    // initialization.
    static LogContext context("CoreLogger");
    return context.GetOrCreateCategory(name).Reference();
}

} // namespace

const LazyRef<LogCategory>& LogContext::GetOrCreateCategory(const std::string& name, LogChannelType channelType) {
    const auto create = [fullName = _name + "." + name, channelType] {
        return std::make_shared<LogCategory>(fullName, channelType);
    };
    // Guards the map only; LazyRef makes the category later. Map nodes do not move, so the
    // returned reference stays good after the lock and later insertions.
    const std::scoped_lock lock(_lock);
    return _categories.try_emplace(name, create).first->second;
}

LogCategory& CoreLogger::Core() {
    return CoreCategory("Core");
}

LogCategory& CoreLogger::External() {
    return CoreCategory("External");
}

} // namespace Corvel::Sdk
