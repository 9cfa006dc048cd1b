#include "app/Game.h"
#include "app/Refusals.h"
#include "appservices/notifications/NotificationPlatform.h"
#include "appservices/notifications/ReminderTimers.h"
#include "appservices/shortcuts/IShortcutsPlatform.h"
#include "backend/identity/sticky/StickyIdFile.h"
#include "engine/audio/AudioDevice.h"
#include "engine/data/Preferences.h"
#include "engine/math/Random.h"
#include "engine/net/Reachability.h"
#include "engine/platform/DamagedInstall.h"
#include "engine/platform/HeapSettings.h"
#include "engine/platform/IncomingLinks.h"
#include "engine/platform/LaunchIntent.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SaveFormat.h"
#include "engine/platform/SingleInstance.h"
#include "engine/platform/desktop/DesktopNotifications.h"
#include "engine/platform/window/DisplayLoss.h"
#include "engine/platform/window/GameWindow.h"
#include "engine/platform/window/WindowLoop.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

/// --show-reminder ID TITLE TEXT
int ShowReminder(const char* program, const std::vector<std::string>& arguments) {
    using namespace Corvel;
    constexpr auto Patience = std::chrono::hours(12);
    if (arguments.size() != 4) {
        fmt::print(stderr, "usage: corvel {} ID TITLE TEXT\n", ReminderTimers::ShowOption);
        return EXIT_FAILURE;
    }
    DesktopNotifications::Enable();
    const std::string& id = arguments[1];
    int number = 0;
    if (const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
        error != std::errc() || end != id.data() + id.size()) {
        fmt::print(stderr, "'{}' is no reminder's id\n", id);
        return EXIT_FAILURE;
    }
    if (!DesktopNotifications::ShowAndWait({.Id = number, .Title = arguments[2], .Text = arguments[3]}, Patience)) {
        return EXIT_SUCCESS;
    }
    const std::string action(DesktopNotificationPlatform::OpenedAction);
    const std::string extra = fmt::format("{}={}", DesktopNotificationPlatform::OpenedIdExtra, id);
    std::vector<const char*> game = {program,          "--intent-action", action.c_str(),
                                     "--intent-extra", extra.c_str(),     nullptr};
    ::execv(Paths::Program().c_str(), const_cast<char* const*>(game.data()));
    fmt::print(stderr, "The game could not be started: {}\n", std::strerror(errno));
    return EXIT_FAILURE;
}

/// Started from the desktop's menu, the player sees no terminal: the reason goes to standard error and into a box that
/// waits for the player, wherever there is a display to show one on.
int Refuse(const Corvel::Refusal& refusal) {
    fmt::print(stderr, "{}\n", refusal.Text);
    Corvel::GameWindow::ShowError(Corvel::Refusals::ForTheBox(refusal));
    return EXIT_FAILURE;
}

} // namespace

int main(int argc, char** argv) {
    using namespace Corvel;
    HeapSettings::EnsureApplied(argv);
    // A file that passes the user's limit of size fails its write, which keeps the old file whole and is told; the
    // signal would end the game on the spot.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        std::vector<std::string> arguments(argv + 1, argv + argc);
        if (std::ranges::find(arguments, "--help") != arguments.end()) {
            fmt::print("usage: corvel [LINK] [--intent-action ACTION] [--intent-extra NAME=VALUE]...\n"
                       "  LINK            opens the game on an invitation or other link, as a tap on it would\n"
                       "  --intent-action starts the game as that launch action asks (e.g. a test loop)\n"
                       "  --intent-extra  one value the action reads; may be given more than once\n"
                       "       corvel --launch [LINK]\n"
                       "  starts the installed game as its desktop entry does, beside its own server\n"
                       "       corvel --show-reminder ID TITLE TEXT\n"
                       "  shows one reminder, as its timer does when it falls due, and opens the game on a click\n");
            return EXIT_SUCCESS;
        }
        // A reminder's timer starts the game's executable to show it, and a click opens the game.
        if (!arguments.empty() && arguments.front() == ReminderTimers::ShowOption) {
            return ShowReminder(argv[0], arguments);
        }
        // The user's copy of the desktop entry starts the game by its name, as the install that the PATH finds starts
        // it: through its launcher, beside its server. A build tree has none, and plays as it is.
        if (!arguments.empty() && arguments.front() == DesktopShortcutsPlatform::LaunchOption) {
            arguments.erase(arguments.begin());
            if (const auto start = DesktopShortcutsPlatform::InstalledStart()) {
                std::vector<std::string> words{start->string()};
                words.insert(words.end(), arguments.begin(), arguments.end());
                std::vector<char*> launch;
                for (std::string& word : words) {
                    launch.push_back(word.data());
                }
                launch.push_back(nullptr);
                ::execv(start->c_str(), launch.data());
                fmt::print(stderr, "The game's launcher {} could not be started: {}\n", start->string(),
                           std::strerror(errno));
            }
        }
        // A link given first on the command line opens the game as a link would on a phone.
        if (!arguments.empty() && !arguments.front().starts_with("--")) {
            IncomingLinks::SetLaunchLink(arguments.front());
            arguments.erase(arguments.begin());
        }
        LaunchIntent::SetArguments(arguments);
        std::optional<std::string> restart;
        std::optional<std::string> damaged;
        std::string damagedPackage;
        {
            // A second start on the same save hands its link and its intent to the game that runs, which acts on
            // them as on any link, and as a phone's app on a new intent (a click on a reminder's notice).
            const auto instance = SingleInstance::Claim(
                Paths::DataDirectory(),
                [](const SingleInstance::Start& start) {
                    // Not the link itself, which may carry a friend's token.
                    Log::Info(start.Link.empty() ? "Another start of the game brought it to the front"
                                                 : "Another start of the game handed it a link");
                    if (!start.Link.empty()) {
                        IncomingLinks::Open(start.Link);
                    }
                    if (start.Intent) {
                        LaunchIntent::Arrive(*start.Intent);
                    }
                },
                [] {
                    // The save folder went while the game ran and stands again: what the game holds goes back into it,
                    // as this release's save.
                    try {
                        SaveFormat::Claim(Paths::DataDirectory());
                    } catch (const SaveFolderError& error) {
                        Log::Warning(error.what());
                    }
                    Preferences::SaveAgain();
                });
            if (!instance) {
                SingleInstance::Start start{.Link = IncomingLinks::LaunchLink(), .Intent = LaunchIntent::Current()};
                if (!SingleInstance::CanHandOver(start)) {
                    // Such as the whole of a shared invitation, its text and its link on two lines: the game that
                    // runs still comes to the front, where it would otherwise be called hung.
                    fmt::print(stderr, "This is not a link that Corvel opens: give the link alone, on one line.\n");
                    start.Link.clear();
                }
                if (SingleInstance::HandOver(Paths::DataDirectory(), start)) {
                    return EXIT_SUCCESS;
                }
                return Refuse(Refusals::AlreadyRunning());
            }
            // A save that a newer release wrote is left to it, before anything here reads or writes it.
            SaveFormat::Claim(Paths::DataDirectory());
            // The device's identity is kept beside the save, so that it outlasts it; without it the player's account
            // would be a new one at every start.
            SingleInstance::EnsureFolder(Backend::StickyIdFile::DefaultPath().parent_path());
            GameWindow window;
            // The desktop's services are the game's alone: the driver and the tests stay clear of the user's session.
            Reachability::FollowDesktop();
            DesktopNotifications::Enable();
            ReminderTimers::Enable();
            AudioDevice::Open();
            Random::Seed(std::random_device()());
            try {
                Game::Start();
            } catch (const DamagedInstall&) {
                // What the start had begun goes as at a quit, before the refusal is shown.
                Engine::Shutdown();
                throw;
            }
            WindowLoop(window).Run();
            Engine::PauseForQuit();
            restart = Application::RestartRequest();
            damaged = Application::DamagedInstallFile();
            damagedPackage = Application::DamagedInstallPackage();
            Engine::Shutdown();
            if (DisplayLoss::IsLost()) {
                // The game has saved. What is left of the window would wait on the lost display for ever as it went,
                // the helpers' contexts first: the process ends here.
                std::fflush(nullptr);
                std::_Exit(EXIT_SUCCESS);
            }
        }
        if (damaged) {
            return Refuse(Refusals::DamagedInstall(*damaged, damagedPackage));
        }
        if (restart) {
            // The same process, and so the same descriptors, which keep a server that ./play started alive; by the
            // program's own path, so that it keeps its name for the desktop and the process list.
            std::vector<char*> again{argv[0]};
            if (!restart->empty()) {
                again.push_back(restart->data());
            }
            again.push_back(nullptr);
            execv(Paths::Program().c_str(), again.data());
            fmt::print(stderr, "The game could not start again: {}\n", std::strerror(errno));
            return EXIT_FAILURE;
        }
        return EXIT_SUCCESS;
    } catch (const SaveFolderError& error) {
        return Refuse(Refusals::SaveFolder(error));
    } catch (const DisplayError& error) {
        return Refuse(Refusals::Display(error));
    } catch (const DamagedInstall& damage) {
        // Before the first frame: a file without which the game's first scene cannot be made.
        fmt::print(stderr, "{}\n", dynamic_cast<const std::exception&>(damage).what());
        return Refuse(Refusals::DamagedInstall(damage.File(), damage.Package()));
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}
