#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "support/EngineTest.h"

#include <string_view>

namespace Corvel {

/// Draws a scene with no display, for tests that read pixels. With CORVEL_GALLERY set to a folder, each picture is
/// also saved there, to be looked at.
class Gallery : public EngineTest {
protected:
    static constexpr Color Backdrop = Color::Hex(0x2C86DE);
    static constexpr float PixelsPerUnit = 100.f;

    /// A screen of 540 x 960, and an orthographic camera at z = -10 that centres the origin on it.
    Gallery();

    Camera& View() const { return *_camera; }
    /// An empty node at the origin, to build under.
    Node& Stage() const { return *_stage; }

    /// Runs and draws one frame.
    const Bitmap& Shoot(std::string_view page);
    /// The last picture's pixel under a point of the world.
    Color32 PixelAt(Vector3 world) const;
    Color32 PixelAt(float x, float y) const { return PixelAt({x, y, 0.f}); }

    /// Whether red, green and blue each differ by at most `tolerance`.
    static testing::AssertionResult Matches(Color32 pixel, Color32 expected, int tolerance = 3);

private:
    Handle<Camera> _camera;
    Handle<Node> _stage;
    Bitmap _picture;
};

} // namespace Corvel
