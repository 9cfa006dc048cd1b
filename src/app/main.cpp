#include "app/Game.h"
#include "engine/audio/AudioDevice.h"
#include "engine/math/Random.h"
#include "engine/platform/IncomingLinks.h"
#include "engine/platform/window/GameWindow.h"
#include "engine/platform/window/WindowLoop.h"
#include "engine/runtime/Engine.h"

#include <cstdlib>
#include <random>

int main(int argc, char** argv) {
    using namespace Corvel;
    try {
        // A link given on the command line opens the game as a link would on a phone.
        if (argc > 1) {
            IncomingLinks::SetLaunchLink(argv[1]);
        }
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
