#include "app/Game.h"
#include "engine/audio/AudioDevice.h"
#include "engine/math/Random.h"
#include "engine/platform/HeapSettings.h"
#include "engine/platform/IncomingLinks.h"
#include "engine/platform/LaunchIntent.h"
#include "engine/platform/window/GameWindow.h"
#include "engine/platform/window/WindowLoop.h"
#include "engine/runtime/Engine.h"

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace Corvel;
    HeapSettings::EnsureApplied(argv);
    try {
        std::vector<std::string> arguments(argv + 1, argv + argc);
        // A link given first on the command line opens the game as a link would on a phone.
        if (!arguments.empty() && !arguments.front().starts_with("--")) {
            IncomingLinks::SetLaunchLink(arguments.front());
            arguments.erase(arguments.begin());
        }
        LaunchIntent::SetArguments(arguments);
        GameWindow window;
        AudioDevice::Open();
        Random::Seed(std::random_device()());
        Game::Start();
        WindowLoop(window).Run();
        Engine::Shutdown();
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}
