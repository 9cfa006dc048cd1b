#pragma once

#include "engine/object/Object.h"

#include <vector>

namespace Corvel {

class Camera;
class Node;

/// The floor under a drawn frame on this machine: frames of `layers` quads that each cover the whole screen in a plain,
/// half-transparent colour, one draw each, read back as the measured frames are. It can stand beside a scene and take
/// turns with it: while it draws, every other camera is off and nothing updates, so that its frames hold its layers
/// alone.
class BareLayers {
public:
    explicit BareLayers(int layers);
    ~BareLayers();
    BareLayers(const BareLayers&) = delete;
    BareLayers& operator=(const BareLayers&) = delete;

    int Layers() const { return _layers; }
    /// The milliseconds of one frame, over `frames` frames drawn now.
    double FrameMilliseconds(int frames);

private:
    int _layers;
    Handle<Node> _stage;
    std::vector<Handle<Camera>> _others;
};

/// The same, measured once on the surface as it stands, with nothing else in the scene.
double BareLayersFrameMilliseconds(int layers);

} // namespace Corvel
