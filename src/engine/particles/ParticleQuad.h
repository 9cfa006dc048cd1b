#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <array>

namespace Corvel {

class Node;
class ParticleEmitter;
class Sprite;
struct Particle;

/// One particle as it is drawn. Corners run lower left, upper left, upper right, lower right.
struct ParticleQuad {
    static constexpr int CornerCount = 4;

    std::array<Vector3, CornerCount> corners;
    Color color;
};

/// `toWorld`, led on into the space of `node`. An axis that is scaled to zero gives zero.
Matrix4 IntoSpaceOf(const Node& node, const Matrix4& toWorld);

/// Turns an emitter's particles into quads in a plane, for the world and the canvas alike.
class ParticleQuads {
public:
    /// `toTarget` leads from the particles' space to that of the quads, in which `right` and `up` are unit vectors.
    ParticleQuads(const ParticleEmitter& emitter, const Sprite& sprite, const Matrix4& toTarget, Vector3 right,
                  Vector3 up);

    ParticleQuad Of(const Particle& particle) const;
    Vector2 Uv(int corner) const { return _uvs[corner]; }

private:
    const ParticleEmitter& _emitter;
    Matrix4 _toTarget;
    Vector3 _right;
    Vector3 _up;
    /// The half extents of a particle of size 1, whose sprite keeps its proportions.
    Vector2 _unitExtents;
    std::array<Vector2, ParticleQuad::CornerCount> _uvs;
};

} // namespace Corvel
