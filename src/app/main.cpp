#include "app/Game.h"
#include "engine/audio/AudioDevice.h"
#include "engine/math/Random.h"
#include "engine/platform/window/GameWindow.h"
#include "engine/platform/window/WindowLoop.h"
#include "engine/runtime/Engine.h"

#include <cstdlib>
#include <random>

int main() {
    using namespace Corvel;
    try {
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
