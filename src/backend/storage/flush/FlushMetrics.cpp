#include "backend/storage/flush/FlushMetrics.h"

#include "backend/storage/CloudStorageLogger.h"

#include <fmt/format.h>

namespace Corvel::Backend {

void FlushMetrics::RecordFlushMetrics(int elapsedMs, FlushSkips skips, int captureRate) {
    if (captureRate <= 0) {
        return;
    }
    ++_flushCount;
    _flushTotalMs += elapsedMs;
    _skipOperationCacheCount += skips.ByOperationCache;
    _skipHashCacheCount += skips.ByHashCache;
    _skipDiskCompareCount += skips.ByDiskCompare;
    if (_flushCount % captureRate == 0) {
        const double averageMs = static_cast<double>(_flushTotalMs) / static_cast<double>(_flushCount);
        CloudStorageLogger::Service().Info(
            fmt::format("Flush summary: total={}, avgMs={:.2f}, opCacheSkips={}, hashSkips={}, diskSkips={}",
                        _flushCount, averageMs, _skipOperationCacheCount, _skipHashCacheCount, _skipDiskCompareCount));
    }
}

} // namespace Corvel::Backend
