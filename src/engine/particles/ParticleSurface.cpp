#include "engine/particles/ParticleSurface.h"

#include <glm/glm.hpp>

#include <algorithm>

namespace Corvel {

void ParticleSurface::AddTriangle(Vector3 a, Vector3 b, Vector3 c) {
    const float area = glm::length(glm::cross(b - a, c - a)) / 2.f;
    if (area > 0.f) {
        _triangles.push_back({a, b - a, c - a, area + (_triangles.empty() ? 0.f : _triangles.back().areaSoFar)});
    }
}

Vector3 ParticleSurface::Sample(Vector3 chance) const {
    const Face& face =
        *std::ranges::lower_bound(_triangles, chance.x * _triangles.back().areaSoFar, {}, &Face::areaSoFar);
    // A point in the far half of the parallelogram is folded back into the triangle.
    const bool folded = chance.y + chance.z > 1.f;
    const float first = folded ? 1.f - chance.y : chance.y;
    const float second = folded ? 1.f - chance.z : chance.z;
    return face.corner + face.firstEdge * first + face.secondEdge * second;
}

} // namespace Corvel
