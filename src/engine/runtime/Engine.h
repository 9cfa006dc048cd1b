#pragma once

/// The main loop's body. The window and the driver each decide when a frame is due and how long it was.
namespace Corvel::Engine {

/// Whether a frame is drawn, or only simulated and laid out.
enum class Drawing { Skip, Draw };

void RunFrame(float realSeconds, Drawing drawing = Drawing::Skip);

/// The game goes to the background as it ends, as a phone's game does before it is closed: what a pause or
/// `Application::Leaving` starts (the player's offline presence, a save) starts now, and its I/O is given up to two
/// seconds to reach its end, its answers taken in on the way. Whoever runs the loop calls it once the loop has ended,
/// before Shutdown.
void PauseForQuit();

/// Announces the quit, destroys everything and resets every module, so that another game can start in this process.
void Shutdown();

/// Has `reset` called by the next Shutdown, once the scenes are gone; latest first. For a static that is filled on
/// first use: `if (!cache) { Engine::AtShutdown([] { cache.reset(); }); ... }`
void AtShutdown(void (*reset)());

} // namespace Corvel::Engine
