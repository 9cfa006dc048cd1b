#pragma once

#include <cstdint>

namespace Corvel::Backend {

/// Which checks spared a write in one flush.
struct FlushSkips {
    bool ByOperationCache = false;
    bool ByHashCache = false;
    bool ByDiskCompare = false;
};

/// Sums up flushes, for a line in the log now and then.
class FlushMetrics {
public:
    void RecordFlushMetrics(int elapsedMs, FlushSkips skips, int captureRate);

private:
    std::int64_t _flushCount = 0;
    std::int64_t _flushTotalMs = 0;
    std::int64_t _skipOperationCacheCount = 0;
    std::int64_t _skipHashCacheCount = 0;
    std::int64_t _skipDiskCompareCount = 0;
};

} // namespace Corvel::Backend
