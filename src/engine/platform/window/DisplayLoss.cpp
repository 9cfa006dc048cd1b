#include "engine/platform/window/DisplayLoss.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>

namespace Corvel {
namespace {

/// Set from any thread that talks to the display, the helpers' contexts among them.
std::atomic<bool> Lost{false};
::Window Watched = 0;
XErrorHandler Previous = nullptr;

int OnConnectionLost(::Display*) {
    Lost = true;
    return 0;
}

/// Returning leaves the process running, with every later call on the connection failing at once.
void OnConnectionLostExit(::Display*, void*) {
    Lost = true;
}

/// A window destroyed by another program fails every request on it; any other fault goes on as it would have.
int OnError(::Display* display, XErrorEvent* error) {
    const bool isOnWindow = error->error_code == BadWindow || error->error_code == BadDrawable;
    if ((isOnWindow && error->resourceid == Watched) || Lost) {
        Lost = true;
        return 0;
    }
    return Previous ? Previous(display, error) : 0;
}

} // namespace

void DisplayLoss::Watch(SDL_Window* window) {
    SDL_SysWMinfo info{};
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    Watched = info.info.x11.window;
    XSetIOErrorHandler(OnConnectionLost);
    XSetIOErrorExitHandler(info.info.x11.display, OnConnectionLostExit, nullptr);
    // After the video system's own, to which the rest goes on.
    Previous = XSetErrorHandler(OnError);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool DisplayLoss::IsLost() {
    return Lost;
}

void DisplayLoss::Take(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11) {
        return;
    }
    const XEvent& happened = event.syswm.msg->msg.x11.event;
    if (happened.type == DestroyNotify && happened.xdestroywindow.window == Watched) {
        Lost = true;
    }
}

} // namespace Corvel
