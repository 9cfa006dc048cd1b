#pragma once

#include "engine/object/Object.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/UntilShutdown.h"

#include <fmt/format.h>

#include <utility>

namespace Corvel::Backend {

/// The one slot through which the game plugs in a decision maker of some contract. It is emptied at shutdown.
template <class Contract>
class ResolverRegistry {
public:
    /// Empty when there is none.
    static Ref<Contract> Registered() { return Engine::UntilShutdown<Slot>().Held; }

    static void Register(const Ref<Contract>& resolver) {
        if (!resolver) {
            return;
        }
        const Ref<Contract> previous = std::exchange(Engine::UntilShutdown<Slot>().Held, resolver);
        if (previous && previous != resolver) {
            Log::Warning(fmt::format("[Quorvin.Nakama] Replacing previously registered {} '{}' with '{}'.",
                                     TypeName<Contract>(), previous.AsObject()->TypeName(),
                                     resolver.AsObject()->TypeName()));
        }
    }

private:
    struct Slot {
        Ref<Contract> Held;
    };
};

} // namespace Corvel::Backend
