/*
 * Throws the kit's errors and passes log messages to one process-wide sink, or to standard error
 * while none is set.
 */
#include "online/lockstep/core/Diagnostics.h"

#include <utility>

namespace Corvel::Lockstep {

void Fail(const char* message) {
    throw SimulationError(message);
}

namespace SimulationLog {
namespace {

Sink currentSink;

} // namespace

Sink SetSink(Sink sink) {
    return std::exchange(currentSink, std::move(sink));
}

void Write(Severity severity, std::string_view message) {
    if (currentSink) {
        currentSink(severity, message);
        return;
    }
    // Indexed by the value of Severity, so both must keep the same order.
    constexpr const char* Names[] = {"info", "warning", "error"};
    fmt::print(stderr, "{}: {}\n", Names[static_cast<int>(severity)], message);
}

} // namespace SimulationLog
} // namespace Corvel::Lockstep
