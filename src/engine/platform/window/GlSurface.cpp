#include "engine/platform/window/GlSurface.h"

#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/window/GraphicsInfo.h"
#include "engine/render/Screen.h"
#include "engine/render/device/GraphicsDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace Corvel {
namespace {

/// How much of the desktop's height the window opens with.
constexpr float OpeningShare = 0.9f;
constexpr int TallestOpening = 1440;
/// Contexts that compile shaders beside the main loop while the cache is empty, leaving a core to that loop.
constexpr unsigned MostHelpers = 3;

/// What the last start drew until it had compiled all it gives ahead, a state a line, for the next start's helpers.
std::filesystem::path StartStatesFile() {
    return Paths::CacheDirectory() / "shaders-drawn-first";
}

/// What a returning player's start and a new player's first match draw, recorded with this build's software renderer
/// (tools/record-start-states), for a start whose cache folder has no list of its own: the first after the game was
/// installed, or after the cache was cleared.
std::filesystem::path ShippedStartStatesFile() {
    return Paths::Asset("shaders/drawn-first.txt");
}

/// Those of the last start's states, or else of the shipped ones, whose shaders this build still has.
StartStates ReadStartStates() {
    StartStates states;
    try {
        std::optional<std::string> text = Files::ReadIfExists(StartStatesFile());
        if (!text) {
            text = Files::ReadIfExists(ShippedStartStatesFile());
        }
        states = StartStates::FromText(text.value_or(""));
        const auto isGone = [](const DrawState& state) {
            return !std::filesystem::exists(Paths::Asset("shaders/" + state.shader + ".glsl"));
        };
        std::erase_if(states.first, isGone);
        std::erase_if(states.later, isGone);
    } catch (const FileError&) {
    } catch (const std::filesystem::filesystem_error&) {
    }
    return states;
}

/// With what the list held that this start did not reach, as a start that only visits home does not draw the first
/// match. Failures are let go: the next start on an empty cache only compiles as its frames draw.
void WriteStartStates(const StartStates& states) {
    const std::string text = states.KeepingUnreached(ReadStartStates()).ToText();
    try {
        if (Files::ReadIfExists(StartStatesFile()) != text) {
            Files::Replace(StartStatesFile(), text);
        }
    } catch (const FileError&) {
    }
}

[[noreturn]] void FailWithoutGl() {
    throw DisplayError(
        DisplayError::Kind::NoOpenGl,
        fmt::format("Corvel needs OpenGL ES 3.0, which this display does not offer ({}).", SDL_GetError()),
        SDL_GetError());
}

constexpr const char* NoDisplay = "Corvel needs a display: start it from a desktop session.";

/// Where nothing names a display, trying one only adds the display libraries' own complaints to ours.
/// With no display SDL quietly picks a driver that shows nothing.
bool FellBackToNoDisplay() {
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return (driver == "offscreen" || driver == "dummy") && SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr;
}

int OpeningHeight() {
    SDL_Rect desktop{};
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) {
        return Screen::DefaultHeight;
    }
    const int room = static_cast<int>(desktop.h * OpeningShare);
    return std::min(room, desktop.h > TallestOpening ? TallestOpening : Screen::DefaultHeight);
}

SDL_Window* OpenWindow(GlSurface::Kind kind) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
        SDL_GL_SetAttribute(channel, 8);
    }
    // The game draws into a target of its own, and the window only receives the finished picture.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    if (kind == GlSurface::Kind::Headless) {
        return SDL_CreateWindow("Corvel", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    }
    const int height = OpeningHeight();
    // Hidden until its first picture: a window that the desktop shows before anything was drawn into it shows black,
    // or whatever lay under it.
    return SDL_CreateWindow("Corvel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            height * Screen::DefaultWidth / Screen::DefaultHeight, height,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
}

} // namespace

bool GlSurface::NamesADisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        if (const char* value = std::getenv(variable); value && *value) {
            return true;
        }
    }
    return false;
}

GlSurface::VideoSystem::VideoSystem(Kind kind) {
    if (kind == Kind::Headless) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    } else if (!NamesADisplay()) {
        throw DisplayError(DisplayError::Kind::None, NoDisplay);
    }
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw DisplayError(DisplayError::Kind::CannotOpen,
                           fmt::format("Corvel cannot open the display ({}).", SDL_GetError()), SDL_GetError());
    }
    if (FellBackToNoDisplay()) {
        SDL_Quit();
        throw DisplayError(DisplayError::Kind::None, NoDisplay);
    }
}

GlSurface::VideoSystem::~VideoSystem() {
    SDL_Quit();
}

GlSurface::GlSurface(Kind kind)
    : _kind(kind), _video(kind), _window(OpenWindow(kind), SDL_DestroyWindow), _context(nullptr, SDL_GL_DeleteContext) {
    if (_window) {
        _context.reset(SDL_GL_CreateContext(_window.get()));
    }
    if (!_context) {
        FailWithoutGl();
    }
    GraphicsInfo::Capture();
    _device = std::make_unique<GraphicsDevice>();
    if (kind == Kind::Desktop) {
        _device->SetHelperSource([this] { return MakeHelpers(); });
    }
}

// Only where the driver has nothing in its cache for this build: each helper context costs the main loop some
// milliseconds to make, and a cache that holds the shaders answers the device's own draws at once.
std::vector<HelperContext> GlSurface::MakeHelpers() {
    const ShaderCacheMark mark = ShaderCacheMark::Current();
    if (mark.IsSet()) {
        return {};
    }
    SDL_Window* window = _window.get();
    const unsigned count = std::clamp(std::thread::hardware_concurrency() / 2, 1u, MostHelpers);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    while (_helpers.size() < count) {
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (context == nullptr) {
            break;
        }
        _helpers.emplace_back(context, SDL_GL_DeleteContext);
    }
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    // Making a context makes it current.
    SDL_GL_MakeCurrent(window, _context.get());
    if (!_helpers.empty()) {
        _device->CompileStatesAhead(ReadStartStates());
    }
    _markWhenCompiled = mark;
    std::vector<HelperContext> helpers;
    for (const auto& context : _helpers) {
        helpers.push_back({
            // With no surface where the platform allows that, else on the window, which the helper never draws to.
            .bind =
                [window, context = context.get()] {
                    return SDL_GL_MakeCurrent(nullptr, context) == 0 || SDL_GL_MakeCurrent(window, context) == 0;
                },
            // The helper's thread ends after this: the library's records of that thread go with it.
            .unbind =
                [] {
                    SDL_GL_MakeCurrent(nullptr, nullptr);
                    SDL_TLSCleanup();
                },
        });
    }
    return helpers;
}

void GlSurface::NoteFrameShown() {
    WriteStartStatesIfGrown(/*isEnding=*/false);
    if (_markWhenCompiled && _device->HasCompiledAhead()) {
        _markWhenCompiled->Set();
        _markWhenCompiled.reset();
    }
}

// Once the start has given all it compiles ahead, again once the first match's states are in, and at the end.
void GlSurface::WriteStartStatesIfGrown(bool isEnding) {
    const StartStates* states = _kind == Kind::Desktop ? _device->StartStatesSoFar() : nullptr;
    if (states == nullptr || states->Count() == _writtenStartStates) {
        return;
    }
    if (_writtenStartStates == 0 || !_device->IsRecordingStart() || isEnding) {
        WriteStartStates(*states);
        _writtenStartStates = states->Count();
    }
}

GlSurface::~GlSurface() {
    WriteStartStatesIfGrown(/*isEnding=*/true);
}

void GlSurface::EnsureHeadless() {
    static const GlSurface surface(Kind::Headless);
}

} // namespace Corvel
