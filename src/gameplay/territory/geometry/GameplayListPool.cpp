/*
 * Keeps the logging and formatting of the pool's leak warning out of the template header.
 */
#include "gameplay/territory/geometry/GameplayListPool.h"

#include "core/logging/VandorLogger.h"

#include <fmt/format.h>

namespace Corvel {

void WarnOfBuffersLimit(std::string_view elementName, int activeBuffers) {
    VandorLogger::LogWarning(fmt::format("[{0}] Buffers limit exceeded. Active={1}", elementName, activeBuffers),
                             LogCategory::Buffers);
}

} // namespace Corvel
