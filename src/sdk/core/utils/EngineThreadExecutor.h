#pragma once

#include "engine/async/Threads.h"
#include "engine/object/Object.h"

namespace Corvel::Sdk {

/// Brings a callback from any thread to the main one.
class EngineThreadExecutor {
public:
    /// At once on the main thread; otherwise at the start of the next frame.
    static void Execute(Action action) {
        if (MainThread::IsCurrent()) {
            action();
        } else {
            MainThread::Post(std::move(action));
        }
    }
};

} // namespace Corvel::Sdk
