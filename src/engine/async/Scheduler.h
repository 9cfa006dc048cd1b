#pragma once

#include <functional>

namespace Corvel {

/// The points of a frame at which a wait can resume, in their order.
enum class Phase {
    /// After each physics step and its contacts.
    FixedStep,
    /// Before the components' updates.
    Update,
    /// After the components' late updates, before anything is drawn.
    LateUpdate,
    /// After drawing.
    EndOfFrame,
};

/// Counts time down by frames, beginning with the frame after the one in which it is made.
class FrameCountdown {
public:
    FrameCountdown(float seconds, bool ignoreTimeScale);

    /// Call once a frame. True when the time is up.
    bool Tick();

private:
    double _remaining;
    int _firstFrame;
    bool _ignoreTimeScale;
};

/// Runs the waits of the main loop.
namespace Scheduler {

/// Calls `poll` each time the loop next reaches the phase, until it answers true.
void Poll(Phase phase, std::function<bool()> poll);

// For the main loop.
void Run(Phase phase);
void Reset();

} // namespace Scheduler

} // namespace Corvel
