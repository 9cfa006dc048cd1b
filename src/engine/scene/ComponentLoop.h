#pragma once

#include "engine/async/Scheduler.h"

#include <cstdint>

namespace Corvel {

class Component;

/// Calls the enabled components, phase by phase.
class ComponentLoop {
public:
    static constexpr uint8_t Bit(Phase phase) { return 1 << static_cast<int>(phase); }
    static constexpr uint8_t AllPhases = 0xf;

    /// Lists a component that was enabled in every phase that it does not sleep in, or one that woke in `phases`.
    static void Enlist(Component& component, uint8_t phases = AllPhases);
    /// The number of a new enabling, which is greater than all before it.
    static uint32_t NextEnabling();
    /// Takes a component off a phase's list while it has nothing to do there, or puts it back, in the place that its
    /// enabling gave it: a crowd of idle components then costs the phase nothing, not even a look at each. It leaves
    /// at the phase's next pass and is back for the pass after it wakes; it sleeps on while it is disabled. One that
    /// does not handle a phase sleeps in it for good.
    static void SetAsleep(Component& component, Phase phase, bool asleep);
    /// Starts the components that were enabled since the last call, and gives them their places in the phases.
    static void StartEnlisted();
    static void Run(Phase phase);

    static void NotifyPause(bool paused);
    static void NotifyFocus(bool focused);
    static void NotifyQuit();
    static void Reset();

private:
    struct Entry;
    struct Enlisted;
    struct Lists;

    static Lists& GetLists();
};

} // namespace Corvel
