#pragma once

union SDL_Event;
struct SDL_Window;

namespace Corvel {

/// Notices what no window manager announces: another program that destroys the game's window, or cuts its
/// connection to the display (as xkill does). The display's library would end the process on either before the game
/// could save; here either is a close, which the window's loop ends with the save, as any other.
class DisplayLoss {
public:
    /// Watches the window, where it is on X11; elsewhere nothing is watched and nothing is lost.
    static void Watch(SDL_Window* window);
    /// Whether the window or the connection is gone: nothing more is asked of the display then.
    static bool IsLost();
    /// Each of the display's own events, which tells when the window is destroyed.
    static void Take(const SDL_Event& event);
};

} // namespace Corvel
