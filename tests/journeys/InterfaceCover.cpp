#include "journeys/InterfaceCover.h"

#include "drive/Driver.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Rendering.h"
#include "engine/scene/Scenes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace Corvel {
namespace {

/// A pixel where the interface lets all but this much of the world through holds nothing of the interface.
constexpr int ClearWorld = 3;
/// What is worked out from three rounded pictures may be this far off the fourth.
constexpr int ThroughTolerance = 8;

bool Differs(Color32 a, Color32 b, int tolerance = 2) {
    return std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance || std::abs(a.b - b.b) > tolerance;
}

/// Over white, a plate that lets a share of the world through lets that share of white through in every colour.
bool DimsEvenly(Color32 overBlack, Color32 overWhite) {
    constexpr int Tolerance = 2;
    const int red = overWhite.r - overBlack.r;
    return std::abs(overWhite.g - overBlack.g - red) <= Tolerance &&
           std::abs(overWhite.b - overBlack.b - red) <= Tolerance;
}

/// The interface's own colour, and the share of the world that it lets through.
Color32 Through(Color32 overBlack, Color32 overWhite, Color32 world) {
    const auto channel = [](std::uint8_t black, std::uint8_t white, std::uint8_t under) {
        return static_cast<std::uint8_t>(std::lround(black + (white - black) * under / 255.0));
    };
    return {channel(overBlack.r, overWhite.r, world.r), channel(overBlack.g, overWhite.g, world.g),
            channel(overBlack.b, overWhite.b, world.b)};
}

/// The picture with every renderer of the interface's cameras held back: the world, and what those cameras copy in.
Bitmap TheWorldAlone(Driver& game) {
    std::vector<Handle<Renderer>> held;
    for (const Handle<Renderer>& renderer : Scenes::FindAll<Renderer>()) {
        const auto drawsIt = [&](const Camera* camera) {
            return camera->DrawsInterface() && renderer->IsSeenBy(*camera);
        };
        if (!renderer->IsRenderingSuspended() && std::ranges::any_of(Camera::All(), drawsIt)) {
            renderer->SetRenderingSuspended(true);
            held.push_back(renderer);
        }
    }
    game.Draw();
    for (const Handle<Renderer>& renderer : held) {
        renderer->SetRenderingSuspended(false);
    }
    return Rendering::ReadPixels();
}

} // namespace

InterfaceCover InterfaceCover::Measure(Driver& game) {
    const Handle<Camera> main = Camera::Main();
    if (!main) {
        return {};
    }
    // Every camera of the world draws nothing, and the main one wipes with a colour.
    std::vector<std::pair<Handle<Camera>, std::uint32_t>> worldCameras;
    for (Camera* camera : Camera::All()) {
        if (!camera->DrawsInterface()) {
            worldCameras.emplace_back(*camera, camera->CullingMask());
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
    for (const auto& [camera, layers] : worldCameras) {
        if (camera) {
            camera->SetCullingMask(layers);
        }
    }
    main->SetClearMode(clear);
    main->SetBackgroundColor(background);
    const Bitmap world = TheWorldAlone(game);
    game.Draw();
    const Bitmap picture = Rendering::ReadPixels();

    InterfaceCover cover{.pixels = static_cast<int>(picture.pixels.size())};
    if (picture.pixels.size() != overBlack.pixels.size() || picture.pixels.size() != world.pixels.size()) {
        return cover;
    }
    const auto place = [&](std::size_t index) {
        const int at = static_cast<int>(index);
        return Vector2Int{at % picture.width, at / picture.width};
    };
    for (std::size_t index = 0; index < picture.pixels.size(); ++index) {
        const Color32 black = overBlack.pixels[index];
        const Color32 white = overWhite.pixels[index];
        const Color32 shown = picture.pixels[index];
        if (!Differs(black, white)) {
            ++cover.covered;
            if (Differs(shown, black) && cover.overdrawn++ == 0) {
                cover.firstOverdrawn = place(index);
            }
        } else if (DimsEvenly(black, white) && white.r - black.r < 255 - ClearWorld) {
            ++cover.seeThrough;
            if (Differs(shown, Through(black, white, world.pixels[index]), ThroughTolerance) &&
                cover.showsThrough++ == 0) {
                cover.firstShowingThrough = place(index);
            }
        }
    }
    return cover;
}

bool InterfaceCover::ShowsTheWorld() const {
    constexpr int StrayPixels = 8;
    return overdrawn + showsThrough > StrayPixels;
}

std::string InterfaceCover::Describe() const {
    return fmt::format("the world shows at {} of the {} pixels that the interface covers, first at ({}, {}) from the "
                       "top left, and more than the interface lets through at {} of the {} that it dims, first at "
                       "({}, {})",
                       overdrawn, covered, firstOverdrawn.x, firstOverdrawn.y, showsThrough, seeThrough,
                       firstShowingThrough.x, firstShowingThrough.y);
}

} // namespace Corvel
