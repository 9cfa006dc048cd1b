#pragma once

#include <chrono>
#include <cstdint>

namespace Corvel {

enum class TimedSection { Frame, PresentWait, Physics2D, CollisionTick, Count };

/// How long a section took the last time that it ran, in real time whatever the game's clock. Main thread only.
struct Timing {
    double Milliseconds = 0.0;
    /// Rises with every run, so that a reader can tell a new timing from one that it has seen.
    std::uint64_t Serial = 0;
};

/// Times one run of a section, from its construction to its destruction.
class [[nodiscard]] TimedScope {
public:
    explicit TimedScope(TimedSection section) : _section(section) {}
    TimedScope(const TimedScope&) = delete;
    TimedScope& operator=(const TimedScope&) = delete;
    ~TimedScope();

    static Timing Last(TimedSection section);

private:
    TimedSection _section;
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

} // namespace Corvel
