#pragma once

#include <chrono>
#include <string_view>

namespace Corvel::Server {

/// Names the calling thread as `top -H`, `ps -L` and a profiler show it: at most 15 bytes are kept.
void NameThisThread(std::string_view name);

/// Asks the scheduler for turns of this length for the calling thread, zero for the system's own. A thread that wakes
/// for a moment's work (a loop's events, a quick call) and asks for short turns runs soon after it wakes on a busy
/// machine, rather than after the turns of whatever runs long beside it (a password's hash, another program), and
/// takes no larger share of the processor for it. Where the system cannot, nothing changes. Returns the turn that it
/// had before.
std::chrono::microseconds PreferTurns(std::chrono::microseconds turn);

} // namespace Corvel::Server
