#pragma once

#include "engine/object/Object.h"

#include <vector>

namespace Corvel {

class Camera;
class Canvas;

/// Keeps the enabled canvases, and brings them up to date once a frame.
class CanvasSystem {
public:
    /// Fits screen canvases to their cameras and runs pending layouts. Call it to read sizes in the middle of a frame.
    static void Update();

    /// Nested ones too.
    static const std::vector<Canvas*>& Canvases();
    /// Draws the screen canvases that have no camera, after every other camera. Its world units are screen pixels.
    static Handle<Camera> OverlayCamera();

private:
    friend class Canvas;

    static void Reset();
    static void Add(Canvas& canvas);
    static void Remove(Canvas& canvas);
};

} // namespace Corvel
