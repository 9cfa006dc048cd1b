/*
 * Keeps the latest duration of each section, written when its TimedScope is destroyed and copied
 * out by Last; a Serial of 0 means that it has not run yet.
 */
#include "engine/runtime/Timings.h"

#include <array>

namespace Corvel {

namespace {

std::array<Timing, static_cast<std::size_t>(TimedSection::Count)> timings;

} // namespace

TimedScope::~TimedScope() {
    Timing& timing = timings[static_cast<std::size_t>(_section)];
    timing.Milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _start).count();
    ++timing.Serial;
}

Timing TimedScope::Last(TimedSection section) {
    return timings[static_cast<std::size_t>(section)];
}

} // namespace Corvel
