#pragma once

#include "engine/platform/window/ShaderCacheMark.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

struct SDL_Window;

namespace Corvel {

class GraphicsDevice;
struct HelperContext;

/// There is no display, or it has no OpenGL ES 3. The message is one line for the player.
class DisplayError : public std::runtime_error {
public:
    enum class Kind { None, CannotOpen, NoOpenGl };
    DisplayError(Kind kind, const std::string& message, std::string reason = {})
        : std::runtime_error(message), _kind(kind), _reason(std::move(reason)) {}

    Kind What() const { return _kind; }
    /// The display libraries' own words, if any.
    const std::string& Reason() const { return _reason; }

private:
    Kind _kind;
    std::string _reason;
};

/// A window with a current GL context and the graphics device on it. A process has one, once.
class GlSurface {
public:
    enum class Kind { Desktop, Headless };

    /// Throws `DisplayError`.
    explicit GlSurface(Kind kind);

    /// The environment names a display to open: one of X11's or Wayland's, or a driver of SDL's chosen by hand.
    static bool NamesADisplay();
    ~GlSurface();

    /// Lets tests and the driver draw with no display, from now until the process ends.
    static void EnsureHeadless();

    SDL_Window* NativeWindow() const { return _window.get(); }
    GraphicsDevice& Device() const { return *_device; }
    /// After each frame: marks the driver's cache filled for this build once the start's shaders are compiled.
    void NoteFrameShown();

private:
    std::vector<HelperContext> MakeHelpers();
    /// Keeps what the start drew for the next one, whose helpers draw it first if the driver's cache is empty then.
    void WriteStartStatesIfGrown(bool isEnding);

    struct VideoSystem {
        explicit VideoSystem(Kind kind);
        ~VideoSystem();
    };

    Kind _kind;
    VideoSystem _video;
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> _window;
    std::unique_ptr<void, void (*)(void*)> _context;
    /// Contexts that share the device's objects, for its helpers' threads. Ended after the device, which stops them.
    std::vector<std::unique_ptr<void, void (*)(void*)>> _helpers;
    /// Set once the device has compiled what the start draws. A start cut off before then leaves the next one its
    /// helpers.
    std::optional<ShaderCacheMark> _markWhenCompiled;
    std::size_t _writtenStartStates = 0;
    std::unique_ptr<GraphicsDevice> _device;
};

} // namespace Corvel
