#include "engine/platform/window/WindowLoop.h"

#include "engine/platform/desktop/DesktopEvents.h"
#include "engine/platform/window/GameWindow.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <thread>

namespace Corvel {
namespace {

/// At the display's own rate the timer runs this much faster, so that the display sets the pace and the two never beat.
constexpr double DisplayLead = 1.02;
/// Behind another window the game holds its matches, yet is still in sight and its menus still move: a few frames a
/// second keep it alive there without spending the processor, the fans and the battery on a game that nobody plays.
constexpr double UnfocusedFrameRate = 15;
/// Minimised, nothing is drawn, yet the game still hears its server (an invitation, a friend's request) and answers
/// what the desktop brings: two frames a second take in what came.
constexpr std::chrono::milliseconds MinimizedFramePeriod{500};

} // namespace

void WindowLoop::Run() {
    _nextFrame = Timer::now();
    _lastFrame = _nextFrame - FramePeriod();
    while (!IsEnding()) {
        _window.PollEvents();
        DesktopEvents::Pump();
        if (Application::TakeAttentionRequest()) {
            _window.Raise();
        }
        Application::SetFocused(_window.HasFocus() && !_window.IsMinimized());
        if (_window.IsMinimized()) {
            SleepWhileMinimized();
        } else {
            RunFrame();
            WaitForNextFrame();
        }
    }
    // Closed is closed: what the game still sends on its way out keeps no window on the screen.
    _window.Hide();
}

bool WindowLoop::IsEnding() const {
    return _window.IsCloseRequested() || Application::IsQuitRequested();
}

void WindowLoop::SleepWhileMinimized() {
    // A window that cannot be seen is not looked at, whatever the window manager says of its focus: a match stands
    // under its pause panel meanwhile.
    Application::SetFocused(false);
    Application::SetPaused(true);
    Timer::time_point nextFrame = Timer::now() + MinimizedFramePeriod;
    while (_window.IsMinimized() && !IsEnding()) {
        _window.WaitForEvents();
        // A link handed over or a notification clicked brings the game back.
        DesktopEvents::Pump();
        if (Application::TakeAttentionRequest()) {
            _window.Raise();
        }
        if (Timer::now() >= nextFrame && _window.IsMinimized() && !IsEnding()) {
            const Timer::time_point now = Timer::now();
            const std::chrono::duration<float> elapsed = now - std::exchange(_lastFrame, now);
            Engine::RunFrame(elapsed.count(), Engine::Drawing::Skip);
            nextFrame = now + MinimizedFramePeriod;
        }
    }
    if (!IsEnding()) {
        _lastFrame = Timer::now() - FramePeriod();
        Application::SetPaused(false);
    }
}

void WindowLoop::RunFrame() {
    const Timer::time_point now = Timer::now();
    const std::chrono::duration<float> elapsed = now - std::exchange(_lastFrame, now);
    Engine::RunFrame(elapsed.count(), Engine::Drawing::Draw);
    _window.Present();
}

// Deadlines follow each other, so oversleeping does not add up; a late frame is not made up for.
void WindowLoop::WaitForNextFrame() {
    _nextFrame = std::max(_nextFrame + FramePeriod(), Timer::now());
    std::this_thread::sleep_until(_nextFrame);
}

WindowLoop::Timer::duration WindowLoop::FramePeriod() const {
    const int target = Application::TargetFrameRate();
    const int display = _window.RefreshRate();
    const double rate = target > 0 && target < display ? target : display * DisplayLead;
    const double shown = _window.HasFocus() ? rate : std::min(rate, UnfocusedFrameRate);
    return std::chrono::duration_cast<Timer::duration>(std::chrono::duration<double>(1.0 / shown));
}

} // namespace Corvel
