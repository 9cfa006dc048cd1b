/*
 * Counts current users in state kept until shutdown, and is enabled while the count is above zero.
 */
#include "qa/performance/FrameTimingToggle.h"

#include "engine/runtime/UntilShutdown.h"

#include <algorithm>

namespace Corvel {

namespace {

struct FrameTimingUsers {
    int Count = 0;
};

int& RefCount() {
    return Engine::UntilShutdown<FrameTimingUsers>().Count;
}

} // namespace

void FrameTimingToggle::Enable() {
    ++RefCount();
}

void FrameTimingToggle::Disable() {
    // A Disable at 0 leaves 0, so the next Enable still switches it on.
    RefCount() = std::max(RefCount() - 1, 0);
}

bool FrameTimingToggle::IsEnabled() {
    return RefCount() > 0;
}

} // namespace Corvel
