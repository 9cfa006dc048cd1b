#pragma once

#include "engine/async/Task.h"
#include "engine/async/Waits.h"

#include <vector>

namespace Corvel::Sdk {

class AsyncExtensions {
public:
    /// Lets the task run on alone; its failure is logged in the core category.
    static void Forget(const AnyTask& task);
};

class DelegateExtensions {
public:
    /// Starts every handler in order, then waits for all of them. Fails with the first that fails.
    template <class Handler, class... Args>
    static Task<> InvokeAllAsync(std::vector<Handler> handlers, const Args&... args) {
        std::vector<AnyTask> tasks;
        for (const Handler& handler : handlers) {
            tasks.push_back(handler(args...));
        }
        return Wait::All(std::move(tasks));
    }
};

} // namespace Corvel::Sdk
