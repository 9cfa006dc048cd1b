#pragma once

#include "backend/storage/model/FlushResult.h"
#include "engine/async/Task.h"

#include <functional>
#include <optional>

namespace Corvel::Backend {

/// Serves any number of requests for a flush with few passes, each request by a pass that starts after it. Those that
/// come during a chain's first pass share its one trailing pass; those that come during that share the next chain.
class FlushCoalescer {
public:
    /// It must keep the coalescer's owner alive.
    using Pass = std::function<Task<FlushResult>()>;

    /// A pass that throws gives the status `Failed`.
    Task<FlushResult> Request(Pass pass);

private:
    Task<> RunFlushDirtyNowChainAsync(Pass pass);
    static Task<FlushResult> RunPassAsync(Pass pass);

    std::optional<CompletionSource<FlushResult>> _chain;
    std::optional<CompletionSource<FlushResult>> _next;
    bool _isRearmed = false;
    bool _isInTrailingPass = false;
};

} // namespace Corvel::Backend
