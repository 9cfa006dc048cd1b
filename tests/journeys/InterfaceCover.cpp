#include "journeys/InterfaceCover.h"

#include "drive/Driver.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"

#include <fmt/format.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace Corvel {
namespace {

bool Differs(Color32 a, Color32 b) {
    constexpr int Tolerance = 2;
    return std::abs(a.r - b.r) > Tolerance || std::abs(a.g - b.g) > Tolerance || std::abs(a.b - b.b) > Tolerance;
}

} // namespace

InterfaceCover InterfaceCover::Measure(Driver& game) {
    const Handle<Camera> main = Camera::Main();
    if (!main) {
        return {};
    }
    // Every camera of the world draws nothing, and the main one wipes with a colour.
    std::vector<std::pair<Handle<Camera>, std::uint32_t>> world;
    for (Camera* camera : Camera::All()) {
        if (!camera->DrawsInterface()) {
            world.emplace_back(*camera, camera->CullingMask());
            camera->SetCullingMask(0);
        }
    }
    const CameraClear clear = main->ClearMode();
    const Color background = main->BackgroundColor();
    main->SetClearMode(CameraClear::SolidColor);
    const auto interfaceOver = [&](Color color) {
        main->SetBackgroundColor(color);
        game.Draw();
        return Rendering::ReadPixels();
    };
    const Bitmap overBlack = interfaceOver(Colors::Black);
    const Bitmap overWhite = interfaceOver(Colors::White);
    for (const auto& [camera, layers] : world) {
        if (camera) {
            camera->SetCullingMask(layers);
        }
    }
    main->SetClearMode(clear);
    main->SetBackgroundColor(background);
    game.Draw();
    const Bitmap picture = Rendering::ReadPixels();

    InterfaceCover cover{.pixels = static_cast<int>(picture.pixels.size())};
    if (picture.pixels.size() != overBlack.pixels.size()) {
        return cover;
    }
    for (std::size_t index = 0; index < picture.pixels.size(); ++index) {
        if (Differs(overBlack.pixels[index], overWhite.pixels[index])) {
            continue;
        }
        ++cover.covered;
        if (Differs(picture.pixels[index], overBlack.pixels[index]) && cover.overdrawn++ == 0) {
            const int at = static_cast<int>(index);
            cover.firstOverdrawn = {at % picture.width, at / picture.width};
        }
    }
    return cover;
}

std::string InterfaceCover::Describe() const {
    return fmt::format("the world shows at {} of the {} pixels that the interface covers, first at ({}, {}) from the "
                       "top left",
                       overdrawn, covered, firstOverdrawn.x, firstOverdrawn.y);
}

} // namespace Corvel
