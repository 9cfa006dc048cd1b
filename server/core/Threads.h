#pragma once

#include <chrono>
#include <string_view>

namespace Corvel::Server {

/// Names the calling thread as `top -H`, `ps -L` and a profiler show it: at most 15 bytes are kept.
void NameThisThread(std::string_view name);

/// Asks the scheduler for turns of this length for the calling thread, zero for the system's own. A thread that wakes
/// for a moment's work (a loop's events, a quick call) and asks for short turns runs soon after it wakes on a busy
/// machine, rather than after the turns of whatever runs long beside it; one that works long (a password's hash) and
/// asks for long turns lets those go first. Neither takes a larger or smaller share of the processor for it. Where
/// the system cannot, nothing changes. The turn that it asked for before, zero for the system's own.
std::chrono::microseconds PreferTurns(std::chrono::microseconds turn);

/// Long turns for the calling thread while it lives, then those it had again.
class LongTurns {
public:
    static constexpr std::chrono::microseconds Turn = std::chrono::milliseconds(20);

    LongTurns() : _had(PreferTurns(Turn)) {}
    ~LongTurns() { PreferTurns(_had); }
    LongTurns(const LongTurns&) = delete;
    LongTurns& operator=(const LongTurns&) = delete;

private:
    std::chrono::microseconds _had;
};

} // namespace Corvel::Server
