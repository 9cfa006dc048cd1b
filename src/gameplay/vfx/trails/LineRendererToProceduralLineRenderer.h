#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

class LineRenderer;
class ProceduralLineRenderer;

/// An aid for trying out a trail's look: it draws a polyline as a trail.
class LineRendererToProceduralLineRenderer final : public Component {
public:
    /// Without a polyline it takes the one on its own node.
    explicit LineRendererToProceduralLineRenderer(Handle<ProceduralLineRenderer> trail, Handle<LineRenderer> line = {})
        : _trail(std::move(trail)), _line(std::move(line)) {}

    void CopyPointsToProceduralLineRenderer();

private:
    Handle<ProceduralLineRenderer> _trail;
    Handle<LineRenderer> _line;
};

} // namespace Corvel
