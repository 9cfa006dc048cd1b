#include "app/Game.h"
#include "engine/audio/AudioDevice.h"
#include "engine/math/Random.h"
#include "engine/platform/HeapSettings.h"
#include "engine/platform/IncomingLinks.h"
#include "engine/platform/LaunchIntent.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SingleInstance.h"
#include "engine/platform/window/GameWindow.h"
#include "engine/platform/window/WindowLoop.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cstdlib>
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
        // A second start on the same save hands its link to the game that runs, which acts on it as on any link.
        GameWindow* shown = nullptr;
        const auto instance = SingleInstance::Claim(Paths::DataDirectory(), [&shown](const std::string& link) {
            if (shown != nullptr) {
                shown->Raise();
            }
            if (!link.empty()) {
                IncomingLinks::Open(link);
            }
        });
        if (!instance) {
            if (SingleInstance::HandOver(Paths::DataDirectory(), IncomingLinks::LaunchLink())) {
                return EXIT_SUCCESS;
            }
            fmt::print(stderr, "Corvel already runs on this save and does not answer.\n");
            return EXIT_FAILURE;
        }
        GameWindow window;
        shown = &window;
        AudioDevice::Open();
        Random::Seed(std::random_device()());
        Game::Start();
        WindowLoop(window).Run();
        shown = nullptr;
        Engine::Shutdown();
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}
