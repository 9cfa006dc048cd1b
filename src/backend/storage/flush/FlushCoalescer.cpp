#include "backend/storage/flush/FlushCoalescer.h"

#include "backend/storage/CloudStorageLogger.h"
#include "engine/runtime/Log.h"

#include <utility>

namespace Corvel::Backend {

Task<FlushResult> FlushCoalescer::Request(Pass pass) {
    if (!_chain) {
        const Task<FlushResult> result = _chain.emplace().GetTask();
        RunFlushDirtyNowChainAsync(std::move(pass)).Forget();
        return result;
    }
    if (!_isInTrailingPass) {
        _isRearmed = true;
        return _chain->GetTask();
    }
    if (!_next) {
        _next.emplace();
    }
    return _next->GetTask();
}

Task<> FlushCoalescer::RunFlushDirtyNowChainAsync(Pass pass) {
    FlushResult result = co_await RunPassAsync(pass);
    if (std::exchange(_isRearmed, false)) {
        _isInTrailingPass = true;
        result = co_await RunPassAsync(pass);
        _isInTrailingPass = false;
    }
    const auto finished = std::exchange(_chain, std::exchange(_next, std::nullopt));
    if (_chain) {
        RunFlushDirtyNowChainAsync(pass).Forget();
    }
    // Last, since the callers resume inside this call and may ask again.
    finished->TrySetResult(std::move(result));
}

Task<FlushResult> FlushCoalescer::RunPassAsync(Pass pass) {
    try {
        co_return co_await pass();
    } catch (...) {
        const std::exception_ptr thrown = std::current_exception();
        if (!IsCancellation(thrown)) {
            CloudStorageLogger::Caught("FlushDirtyNow failed (non-fatal); dirty flags kept for the next checkpoint.");
        }
        co_return FlushResult{FlushStatus::Failed, Log::Describe(thrown), thrown};
    }
}

} // namespace Corvel::Backend
