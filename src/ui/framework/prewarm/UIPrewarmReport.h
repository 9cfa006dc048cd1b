#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Corvel {

struct UIPrewarmTiming {
    std::string Name;
    /// -1 when the load failed.
    std::int64_t ElapsedMs = 0;
};

/// What one prewarm pass loaded: screens first, then popups.
struct UIPrewarmReport {
    std::vector<UIPrewarmTiming> Timings;
    std::int64_t TotalMs = 0;
};

} // namespace Corvel
