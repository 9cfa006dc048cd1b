#pragma once

#include "engine/async/Scheduler.h"

#include <cstdint>

namespace Corvel {

class Component;

/// Calls the enabled components, phase by phase.
class ComponentLoop {
public:
    static constexpr uint8_t Bit(Phase phase) { return 1 << static_cast<int>(phase); }

    static void Enlist(Component& component);
    /// Starts the components that were enabled since the last call, and gives them their places in the phases.
    static void StartEnlisted();
    static void Run(Phase phase);

    static void NotifyPause(bool paused);
    static void NotifyFocus(bool focused);
    static void NotifyQuit();
    static void Reset();

private:
    struct Entry;
    struct Lists;

    static Lists& GetLists();
};

} // namespace Corvel
