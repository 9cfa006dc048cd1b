#pragma once

#include "engine/math/Vector.h"

#include <vector>

namespace Corvel {

/// Triangles from which points are drawn evenly by area.
class ParticleSurface {
public:
    void Clear() { _triangles.clear(); }
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c);
    bool IsEmpty() const { return _triangles.empty(); }
    /// The point for three lots in 0..1. The surface must not be empty.
    Vector3 Sample(Vector3 chance) const;

private:
    struct Face {
        Vector3 corner;
        Vector3 firstEdge;
        Vector3 secondEdge;
        float areaSoFar;
    };

    std::vector<Face> _triangles;
};

} // namespace Corvel
