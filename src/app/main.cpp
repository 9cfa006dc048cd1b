#include "app/Game.h"
#include "engine/audio/AudioDevice.h"
#include "engine/math/Random.h"
#include "engine/platform/HeapSettings.h"
#include "engine/platform/IncomingLinks.h"
#include "engine/platform/LaunchIntent.h"
#include "engine/platform/window/GameWindow.h"
#include "engine/platform/window/WindowLoop.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace Corvel;
    HeapSettings::EnsureApplied(argv);
    try {
        std::vector<std::string> arguments(argv + 1, argv + argc);
        if (std::ranges::find(arguments, "--help") != arguments.end()) {
            fmt::print("usage: corvel [LINK] [--intent-action ACTION] [--intent-extra NAME=VALUE]...\n"
                       "  LINK            opens the game on an invitation or other link, as a tap on it would\n"
                       "  --intent-action starts the game as that launch action asks (e.g. a test loop)\n"
                       "  --intent-extra  one value the action reads; may be given more than once\n");
            return EXIT_SUCCESS;
        }
        // A link given first on the command line opens the game as a link would on a phone.
        if (!arguments.empty() && !arguments.front().starts_with("--")) {
            IncomingLinks::SetLaunchLink(arguments.front());
            arguments.erase(arguments.begin());
        }
        LaunchIntent::SetArguments(arguments);
        std::optional<std::string> restart;
        {
            GameWindow window;
            AudioDevice::Open();
            Random::Seed(std::random_device()());
            Game::Start();
            WindowLoop(window).Run();
            restart = Application::RestartRequest();
            Engine::Shutdown();
        }
        if (restart) {
            // The same process, and so the same descriptors, which keep a server that ./play started alive.
            std::vector<char*> again{argv[0]};
            if (!restart->empty()) {
                again.push_back(restart->data());
            }
            again.push_back(nullptr);
            execv("/proc/self/exe", again.data());
            fmt::print(stderr, "The game could not start again: {}\n", std::strerror(errno));
            return EXIT_FAILURE;
        }
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}
