#pragma once

namespace Corvel::Lockstep {

class SessionRunner;

/// The session that the game is playing, for the tools that act on whichever online match runs. None outside one.
class DefaultRunner {
public:
    static SessionRunner* Get() { return Current(); }
    /// Whoever plays the session sets it, and clears it before the runner goes.
    static void Set(SessionRunner* runner) { Current() = runner; }

private:
    static SessionRunner*& Current() {
        static SessionRunner* runner = nullptr;
        return runner;
    }
};

} // namespace Corvel::Lockstep
