#pragma once

#include "engine/object/Event.h"

#include <optional>
#include <string>

/// The process as the desktop sees it: paused, focused, asked to quit.
namespace Corvel::Application {

inline constexpr const char* Name = "Corvel";
/// The release, as the build names it (`CORVEL_VERSION`, the project's version unless a packager gives another).
extern const char* const Version;

int TargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);

bool IsPaused();
bool IsFocused();
/// True from the quit notification on.
bool IsQuitting();
/// Asks the loop to end after this frame.
void Quit();
bool IsQuitRequested();
/// Quits, and asks whoever runs the loop to start the game again afterwards, opened on the link if one is given.
void Restart(std::string link = {});
/// Set once a restart has been asked for: the link to open, possibly empty.
const std::optional<std::string>& RestartRequest();
/// Ends the game after this frame, as a file that it was installed with is missing or damaged and it cannot go on
/// without it; the first such file is kept for whoever runs the loop, to tell the player, with the system's package
/// that holds it where it is not the game's own (`DamagedInstall::Package`). Any thread may call it.
void EndForDamagedInstall(std::string file, std::string package = {});
/// The file that ended the game, once one has.
std::optional<std::string> DamagedInstallFile();
/// The package of that file, empty where it is the game's own.
std::string DamagedInstallPackage();
/// Asks for the window to be brought to the front, as a link or a clicked notification does. Any thread may ask.
void RequestAttention();
/// For whoever runs the loop: whether attention was asked for since the last call.
bool TakeAttentionRequest();

// Each is raised after the components have been told.
Event<bool>& PauseChanged();
Event<bool>& FocusChanged();
Event<>& Quitting();
/// Raised once, when the loop has ended and the game is about to quit, while every service and the network still
/// work: the last moment to send what a server must have. `Engine::PauseForQuit` then waits a little for it.
Event<>& Leaving();

// For whoever runs the loop.
void SetPaused(bool paused);
void SetFocused(bool focused);
void NotifyLeaving();
void NotifyQuit();
void Reset();

} // namespace Corvel::Application
