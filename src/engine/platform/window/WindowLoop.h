#pragma once

#include <chrono>

namespace Corvel {

class GameWindow;

/// Runs the engine in real time, at the target frame rate. A minimised window pauses the application, and the engine
/// runs on there at two frames a second without drawing.
class WindowLoop {
public:
    explicit WindowLoop(GameWindow& window) : _window(window) {}

    /// Returns when the window is closed or the game asks to quit.
    void Run();

private:
    using Timer = std::chrono::steady_clock;

    bool IsEnding() const;
    void SleepWhileMinimized();
    void RunFrame();
    void WaitForNextFrame();
    Timer::duration FramePeriod() const;

    GameWindow& _window;
    Timer::time_point _lastFrame;
    Timer::time_point _nextFrame;
};

} // namespace Corvel
