/*
 * Renders a small scene offscreen and reads the frame back as a bitmap. Shoot has to come before
 * PixelAt, which looks only at the last picture taken, and Matches then compares a pixel with the
 * expected colour.
 */
#include "support/Gallery.h"

#include "engine/platform/window/GlSurface.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Engine.h"

#include <cstdlib>

namespace Corvel {

Gallery::Gallery() : _camera(Node::Create("Camera").Add<Camera>()), _stage(Node::Create("Stage")) {
    GlSurface::EnsureHeadless();
    Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
    _camera->Owner().SetTag("MainCamera");
    _camera->Owner().SetPosition({0.f, 0.f, -10.f});
    _camera->SetOrthographic(true);
    // The orthographic size is half the visible height: 960 / 100 / 2 = 4.8 units, which makes one
    // unit 100 pixels.
    _camera->SetOrthographicSize(Screen::Size().y / PixelsPerUnit / 2.f);
    _camera->SetBackgroundColor(Backdrop);
}

const Bitmap& Gallery::Shoot(std::string_view page) {
    Engine::RunFrame(FrameSeconds, Engine::Drawing::Draw);
    // The picture is replaced by each shot, so a reference from an earlier one shows the new
    // picture.
    _picture = Rendering::ReadPixels();
    if (const char* folder = std::getenv("CORVEL_GALLERY")) {
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(_picture.SavePng(std::filesystem::path(folder) / fmt::format("{}.png", page)));
    }
    return _picture;
}

Color32 Gallery::PixelAt(Vector3 world) const {
    // Rounded down and not cut off, so that a point at -0.5 becomes -1 and is refused instead of
    // reading column 0.
    const Vector2Int pixel(glm::floor(Vector2(_camera->WorldToScreenPoint(world))));
    if (pixel.x < 0 || pixel.y < 0 || pixel.x >= _picture.width || pixel.y >= _picture.height) {
        throw std::out_of_range("The point is not in the picture.");
    }
    // Screen points count up from the bottom and the bitmap's rows down from the top, so y = 0
    // reads the last row.
    return _picture.At(pixel.x, _picture.height - 1 - pixel.y);
}

testing::AssertionResult Gallery::Matches(Color32 pixel, Color32 expected, int tolerance) {
    // The largest difference of the three channels decides, and alpha is ignored.
    const int difference =
        std::max({std::abs(pixel.r - expected.r), std::abs(pixel.g - expected.g), std::abs(pixel.b - expected.b)});
    return testing::AssertionResult(difference <= tolerance)
           << "the pixel is #" << pixel.ToColor().ToHex() << ", against #" << expected.ToColor().ToHex();
}

} // namespace Corvel
