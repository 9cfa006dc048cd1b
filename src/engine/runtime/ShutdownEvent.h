#pragma once

#include "engine/object/Event.h"
#include "engine/runtime/Engine.h"

#include <memory>

namespace Corvel::Engine {

/// The event of a module that has no object of its own: made at its first use and gone at the next Shutdown, so that a
/// game started again in this process begins with no listeners. `Owner` tells apart two such events of one signature.
template <typename Owner, typename... Args>
Event<Args...>& EventUntilShutdown() {
    static std::unique_ptr<Event<Args...>> event;
    if (!event) {
        AtShutdown([] { event.reset(); });
        event = std::make_unique<Event<Args...>>();
    }
    return *event;
}

} // namespace Corvel::Engine
