#include "engine/platform/window/GameWindow.h"

#include "engine/data/Preferences.h"
#include "engine/data/Strings.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/platform/window/DisplayLoss.h"
#include "engine/platform/window/ErrorBox.h"
#include "engine/platform/window/Gamepads.h"
#include "engine/platform/window/Keyboard.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Screen.h"
#include "engine/render/device/GraphicsDevice.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Timings.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <clocale>
#include <exception>
#include <memory>
#include <string_view>
#include <utility>

namespace Corvel {
namespace {

constexpr Color Surround{0.08f, 0.09f, 0.17f, 1.f};
constexpr int SmallestWidth = 225;
constexpr int SmallestHeight = 400;
constexpr int UsualRefreshRate = 60;
constexpr int WaitMilliseconds = 250;
/// 1 while the player keeps the game full screen.
constexpr std::string_view FullscreenKey = "Window.Fullscreen";

// F11 and Alt+Enter, the two keys with which desktop programs leave and enter full screen.
bool IsFullscreenToggle(const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    const bool isEnter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
    return code == SDL_SCANCODE_F11 || (isEnter && (key.keysym.mod & KMOD_ALT) != 0);
}

/// A message box is as wide as its longest line: a long reason is broken between words, into lines that a reader takes
/// in at a glance and that fit a small screen.
std::string BrokenIntoLines(std::string_view text) {
    constexpr std::size_t LineLength = 72;
    std::string lines;
    std::size_t lineStart = 0;
    for (const std::string& word : Strings::Split(text, " ")) {
        if (lines.size() > lineStart) {
            const bool fits = lines.size() - lineStart + 1 + word.size() <= LineLength;
            lines += fits ? ' ' : '\n';
            lineStart = fits ? lineStart : lines.size();
        }
        lines += word;
    }
    return lines;
}

void SetIcon(SDL_Window* window) {
    auto icon = Bitmap::LoadPng(Paths::Built("icons/window.png"));
    if (!icon) {
        return;
    }
    const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(icon->pixels.data(), icon->width, icon->height, 32, icon->width * 4,
                                           SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    if (surface) {
        SDL_SetWindowIcon(window, surface.get());
    }
}

/// A box on a screen of twice the usual density is drawn twice as large. X11 tells no desktop's scale, and its
/// physical sizes are often made up, so the screen's width stands in.
float BoxScale(SDL_Window* window) {
    constexpr int DenseWidth = 3200;
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) {
        return 1.f;
    }
    return bounds.w >= DenseWidth ? 2.f : 1.f;
}

/// Copies the box's picture into the window's own pixels.
bool Paint(SDL_Window* window, const ErrorBox& box, ErrorBox::ButtonState state) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) {
        return false;
    }
    const Bitmap picture = box.Draw(state);
    const int width = std::min(picture.width, surface->w);
    const int height = std::min(picture.height, surface->h);
    if (SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, picture.pixels.data(), picture.width * 4,
                          surface->format->format, surface->pixels, surface->pitch) != 0) {
        return false;
    }
    return SDL_UpdateWindowSurface(window) == 0;
}

/// The game's own box, drawn on the CPU into a plain window: no OpenGL, which may be what the display lacks. False
/// where no such window can be made or shown.
bool ShowErrorBox(const ErrorMessage& message) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    struct VideoUntilReturn {
        VideoUntilReturn() = default;
        VideoUntilReturn(const VideoUntilReturn&) = delete;
        VideoUntilReturn& operator=(const VideoUntilReturn&) = delete;
        ~VideoUntilReturn() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    } const video;
    // X11 has pixels of its own for a window; SDL would otherwise try OpenGL first, to see if it is faster.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // A window manager centres a dialog and gives it no maximise button.
    SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG");
    const std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window(
        SDL_CreateWindow("Corvel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1, 1, SDL_WINDOW_HIDDEN),
        SDL_DestroyWindow);
    SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "");
    if (!window) {
        return false;
    }
    const ErrorBox box(message, BoxScale(window.get()));
    SDL_SetWindowSize(window.get(), box.Width(), box.Height());
    SDL_SetWindowPosition(window.get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SetIcon(window.get());
    SDL_ShowWindow(window.get());
    SDL_RaiseWindow(window.get());
    ErrorBox::ButtonState state = ErrorBox::ButtonState::Up;
    if (!Paint(window.get(), box, state)) {
        return false;
    }
    bool isPressed = false;
    bool isOver = false;
    bool hasAskedForKeys = false;
    for (SDL_Event event; SDL_WaitEvent(&event) != 0;) {
        switch (event.type) {
        case SDL_QUIT:
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                return true;
            }
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                // Without a window manager nobody else gives the box the keys.
                if (!std::exchange(hasAskedForKeys, true)) {
                    SDL_SetWindowInputFocus(window.get());
                }
                Paint(window.get(), box, state);
            }
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
                isOver = false;
            }
            break;
        case SDL_KEYDOWN:
            switch (event.key.keysym.scancode) {
            case SDL_SCANCODE_RETURN:
            case SDL_SCANCODE_KP_ENTER:
            case SDL_SCANCODE_ESCAPE:
            case SDL_SCANCODE_SPACE:
                if (event.key.repeat == 0) {
                    return true;
                }
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEMOTION:
            isOver = box.IsOnButton(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            isOver = box.IsOnButton(event.button.x, event.button.y);
            isPressed = event.button.button == SDL_BUTTON_LEFT && isOver;
            break;
        case SDL_MOUSEBUTTONUP:
            isOver = box.IsOnButton(event.button.x, event.button.y);
            if (event.button.button == SDL_BUTTON_LEFT && std::exchange(isPressed, false) && isOver) {
                return true;
            }
            break;
        default:
            break;
        }
        const ErrorBox::ButtonState now = isPressed && isOver ? ErrorBox::ButtonState::Pressed
                                          : isOver            ? ErrorBox::ButtonState::Hovered
                                                              : ErrorBox::ButtonState::Up;
        if (std::exchange(state, now) != now) {
            Paint(window.get(), box, state);
        }
    }
    return true;
}

} // namespace

GameWindow::GameWindow() : _surface(GlSurface::Kind::Desktop) {
    DisplayLoss::Watch(_surface.NativeWindow());
    SDL_SetWindowMinimumSize(_surface.NativeWindow(), SmallestWidth, SmallestHeight);
    // Adaptive first: a late frame then tears a little, where it would otherwise wait out a whole refresh.
    if (SDL_GL_SetSwapInterval(-1) != 0) {
        SDL_GL_SetSwapInterval(1);
    }
    Gamepads::Open();
    SetIcon(_surface.NativeWindow());
    if (Preferences::GetInt(FullscreenKey) == 1) {
        SetFullscreen(true);
    }
    FitViewport();
}

GameWindow::~GameWindow() {
    Gamepads::Close();
}

void GameWindow::PollEvents() {
    if (!DisplayLoss::IsLost()) {
        FollowTextEntry();
        for (SDL_Event event; !DisplayLoss::IsLost() && SDL_PollEvent(&event) != 0;) {
            HandleEvent(event);
        }
        Gamepads::Repeat();
    }
    // As a close: the loop ends, and the game saves on its way out.
    if (DisplayLoss::IsLost() && !std::exchange(_closeRequested, true)) {
        Log::Warning("The game's window or its display went without a close: the game saves and ends.");
    }
}

void GameWindow::WaitForEvents() {
    // Not for ever: what other threads and the session bus bring is looked at between events.
    if (!DisplayLoss::IsLost()) {
        SDL_WaitEventTimeout(nullptr, WaitMilliseconds);
    }
    PollEvents();
}

void GameWindow::Present() {
    if (DisplayLoss::IsLost()) {
        return;
    }
    const TimedScope timed(TimedSection::PresentWait);
    _surface.Device().Present(_viewport.left, _viewport.bottom, Surround);
    if (!std::exchange(_shown, true)) {
        SDL_ShowWindow(_surface.NativeWindow());
    }
    SDL_GL_SwapWindow(_surface.NativeWindow());
    _surface.NoteFrameShown();
}

bool GameWindow::IsFullscreen() const {
    return (SDL_GetWindowFlags(_surface.NativeWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void GameWindow::SetFullscreen(bool isFullscreen) {
    if (SDL_SetWindowFullscreen(_surface.NativeWindow(), isFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        return;
    }
    // The window's own choice, kept for the next start; the game's save has no part in it.
    Preferences::SetInt(FullscreenKey, isFullscreen ? 1 : 0);
    Preferences::SaveInBackground();
}

void GameWindow::Hide() {
    if (!DisplayLoss::IsLost()) {
        SDL_HideWindow(_surface.NativeWindow());
    }
}

void GameWindow::Raise() {
    SDL_Window* window = _surface.NativeWindow();
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0) {
        SDL_RestoreWindow(window);
    }
    SDL_RaiseWindow(window);
}

int GameWindow::RefreshRate() const {
    SDL_DisplayMode mode{};
    const bool known = SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(_surface.NativeWindow()), &mode) == 0;
    return known && mode.refresh_rate > 0 ? mode.refresh_rate : UsualRefreshRate;
}

void GameWindow::ShowError(const ErrorMessage& message) {
    // Without a display SDL would fall back on programs of the desktop's that have none to show on either.
    if (!GlSurface::NamesADisplay()) {
        return;
    }
    if (message.font) {
        try {
            if (ShowErrorBox(message)) {
                return;
            }
        } catch (const std::exception& error) {
            Log::Warning(fmt::format("The game's own message box could not be drawn: {}", error.what()));
        }
    }
    // The box measures and draws its text in the character set of the C library's locale, which is ASCII until it
    // is set: a letter beyond it would cut its line short.
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C.UTF-8");
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Corvel", BrokenIntoLines(message.plainText).c_str(), nullptr) !=
        0) {
        Log::Warning(fmt::format("The message box could not be shown: {}", SDL_GetError()));
    }
    std::setlocale(LC_CTYPE, previous.c_str());
}

void GameWindow::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        _closeRequested = true;
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window.event);
        break;
    case SDL_MOUSEMOTION:
        Input::PostPointerMove(ToScreen(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        HandleButton(event);
        break;
    case SDL_MOUSEWHEEL:
        Input::PostWheel({event.wheel.preciseX, event.wheel.preciseY});
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKey(event);
        break;
    case SDL_TEXTINPUT:
        Input::PostText(event.text.text);
        break;
    case SDL_DROPFILE:
        Input::PostDroppedFile(event.drop.file);
        [[fallthrough]];
    case SDL_DROPTEXT:
        SDL_free(event.drop.file);
        break;
    case SDL_SYSWMEVENT:
        DisplayLoss::Take(event);
        break;
    default:
        Gamepads::HandleEvent(event);
    }
}

void GameWindow::HandleWindowEvent(int kind) {
    switch (kind) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        FitViewport();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        _minimized = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        _minimized = false;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        _focused = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        _focused = false;
        Input::PostReleaseAll();
        break;
    default:
        break;
    }
}

void GameWindow::HandleButton(const SDL_Event& event) {
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        TakeFocusFromInput();
    }
    if (event.button.button == SDL_BUTTON_LEFT) {
        Input::PostPointerMove(ToScreen(event.button.x, event.button.y));
        Input::PostPointerButton(event.type == SDL_MOUSEBUTTONDOWN);
    }
}

void GameWindow::HandleKey(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        TakeFocusFromInput();
    }
    // Neither press nor release reaches the game, so that Alt+Enter never counts as Enter.
    if (IsFullscreenToggle(event.key)) {
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
            SetFullscreen(!IsFullscreen());
        }
        return;
    }
    Keyboard::HandleEvent(event.key);
}

// Without a window manager nobody hands the window the focus: X gives it the keys while the pointer is over it and
// says so in a way that SDL does not count, and a click gives it nothing. A press that reaches the window is the player
// at it, so the window takes the keyboard, and the game knows that it is looked at again. Under a window manager the
// press has given it the focus already.
void GameWindow::TakeFocusFromInput() {
    // Where the desktop does not let a window take the keyboard, it gives it the focus itself.
    if (!_focused) {
        SDL_SetWindowInputFocus(_surface.NativeWindow());
    }
}

void GameWindow::FitViewport() {
    int pixelWidth = 0;
    int pointHeight = 0;
    SDL_GL_GetDrawableSize(_surface.NativeWindow(), &pixelWidth, &_pixelHeight);
    SDL_GetWindowSize(_surface.NativeWindow(), nullptr, &pointHeight);
    _pixelsPerPoint = static_cast<float>(_pixelHeight) / static_cast<float>(std::max(pointHeight, 1));
    _viewport = Viewport::Within(pixelWidth, _pixelHeight);
    Screen::SetSize(_viewport.width, _viewport.height);
}

// Outside a text field an input method would swallow the steering keys.
void GameWindow::FollowTextEntry() {
    if (Input::IsTextEntryActive() != (SDL_IsTextInputActive() == SDL_TRUE)) {
        (Input::IsTextEntryActive() ? SDL_StartTextInput : SDL_StopTextInput)();
    }
}

Vector2 GameWindow::ToScreen(int x, int y) const {
    const Vector2 pixel = Vector2(x, y) * _pixelsPerPoint;
    return {pixel.x - _viewport.left, _pixelHeight - pixel.y - _viewport.bottom};
}

} // namespace Corvel
