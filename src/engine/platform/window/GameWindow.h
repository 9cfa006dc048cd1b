#pragma once

#include "engine/math/Vector.h"
#include "engine/platform/window/GlSurface.h"
#include "engine/platform/window/Viewport.h"

#include <string>

union SDL_Event;

namespace Corvel {

struct ErrorMessage;

/// The resizable desktop window around the portrait viewport. It feeds `Input` and sizes `Screen`.
class GameWindow {
public:
    /// Throws `DisplayError`.
    GameWindow();
    ~GameWindow();

    void PollEvents();
    /// Sleeps until something happens or a moment has passed, then polls.
    void WaitForEvents();
    /// Shows what the cameras drew.
    void Present();

    bool IsCloseRequested() const { return _closeRequested; }
    bool IsMinimized() const { return _minimized; }
    bool HasFocus() const { return _focused; }
    /// Full screen on the display that the window is on; F11 and Alt+Enter switch it, and the choice lasts.
    bool IsFullscreen() const;
    void SetFullscreen(bool isFullscreen);
    /// Brings the window in front of the others, out of the taskbar if it was minimised.
    void Raise();
    /// Takes it off the screen, as the game ends.
    void Hide();
    /// Frames a second of the display that it is on.
    int RefreshRate() const;

    /// A box for an error that ends the game, drawn by the game's own text engine without OpenGL, which waits for
    /// the player. The desktop's own box, in Latin letters, where the message has no font or no plain window can be
    /// made. Nothing where there is no display.
    static void ShowError(const ErrorMessage& message);

private:
    void HandleEvent(const SDL_Event& event);
    void HandleWindowEvent(int kind);
    void HandleButton(const SDL_Event& event);
    void HandleKey(const SDL_Event& event);
    void TakeFocusFromInput();
    void FitViewport();
    void FollowTextEntry();
    Vector2 ToScreen(int x, int y) const;

    GlSurface _surface;
    Viewport _viewport;
    int _pixelHeight = 1;
    float _pixelsPerPoint = 1.f;
    bool _closeRequested = false;
    bool _minimized = false;
    /// The window opens hidden, and shows with its first picture.
    bool _shown = false;
    bool _focused = true;
};

} // namespace Corvel
