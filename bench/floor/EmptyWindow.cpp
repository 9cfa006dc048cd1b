// The floor under a start on this machine: a program that opens a window as the game does, presents one frame, says
// "Presented" and ends. With --headless it draws on the driver's hidden surface instead and reads the picture back, as
// the driver's `shot` does.

#include "engine/platform/window/GameWindow.h"
#include "engine/platform/window/GlSurface.h"
#include "engine/render/Rendering.h"
#include "engine/runtime/Engine.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

int main(int argc, char** argv) {
    using namespace Corvel;
    try {
        if (argc > 1 && std::string_view(argv[1]) == "--headless") {
            GlSurface::EnsureHeadless();
            Engine::RunFrame(1.f / 60.f, Engine::Drawing::Draw);
            Rendering::ReadPixels();
        } else {
            GameWindow window;
            Engine::RunFrame(1.f / 60.f, Engine::Drawing::Draw);
            window.Present();
            // Waits until the device has finished what it was given.
            Rendering::ReadPixels();
        }
        std::puts("Presented");
        std::fflush(stdout);
        Engine::Shutdown();
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return EXIT_FAILURE;
    }
}
