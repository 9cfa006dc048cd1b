#pragma once

#include "engine/runtime/Engine.h"

#include <optional>

namespace Corvel::Engine {

/// The one T of this run of the engine: made on first use and destroyed by `Shutdown`.
template <class T>
T& UntilShutdown() {
    static std::optional<T> instance;
    if (!instance) {
        instance.emplace();
        AtShutdown([] { instance.reset(); });
    }
    return *instance;
}

} // namespace Corvel::Engine
