/*
 * Works out the four corners, texture coordinates and colour of a particle, whichever space it is
 * drawn in. What is the same for all particles of an emitter is computed once in the constructor,
 * and `Of` then adds what differs.
 */
#include "engine/particles/ParticleQuad.h"

#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace Corvel {

Matrix4 IntoSpaceOf(const Node& node, const Matrix4& toWorld) {
    // Axes go through as vectors, with w 0, so that the node's position does not shift them. Only
    // the last column is a point, with w 1.
    const auto axis = [&](int index) { return Vector4(node.InverseTransformVector(Vector3(toWorld[index])), 0.f); };
    return {axis(0), axis(1), axis(2), Vector4(node.InverseTransformPoint(Vector3(toWorld[3])), 1.f)};
}

ParticleQuads::ParticleQuads(const ParticleEmitter& emitter, const Sprite& sprite, const Matrix4& toTarget,
                             Vector3 right, Vector3 up)
    : _emitter(emitter), _toTarget(toTarget), _right(right), _up(up) {
    const Vector2 pixels = sprite.GetRect().Size();
    // Size 1 is the longer side of the sprite. A 64 by 32 sprite under a scale of 2 gets half
    // extents of 1 and 0.5. The x axis's scale serves for both sides.
    _unitExtents = pixels * (Magnitude(Vector3(toTarget[0])) / std::max(pixels.x, pixels.y) / 2.f);
    const Rect uv = sprite.UvRect();
    _uvs = {uv.Min(), Vector2{uv.x, uv.YMax()}, uv.Max(), Vector2{uv.XMax(), uv.y}};
}

ParticleQuad ParticleQuads::Of(const Particle& particle) const {
    const ParticleSimulation& simulation = _emitter.GetSimulation();
    const ParticleEffect& effect = simulation.Effect();
    Vector2 extents = simulation.CurrentSize(particle) * _unitExtents;
    Vector2 top = Perpendicular(FromHeading(particle.rotation + _emitter.Roll() * Math::Rad2Deg));
    if (effect.facing == ParticleFacing::Velocity) {
        const Vector3 velocity = MultiplyVector(_toTarget, particle.velocity);
        const Vector2 seen{Dot(velocity, _right), Dot(velocity, _up)};
        // A particle at rest, or moving straight along the line of sight, has no heading in the
        // plane and keeps its rotation.
        if (const float speed = Magnitude(seen); speed > 0.f) {
            top = -seen / speed;
            // Half the stretch goes to each end: a speed of 4 with a stretch of 0.5 makes the quad
            // 2 longer.
            extents.y += speed * effect.stretch / 2.f;
        }
    }
    const Vector3 centre = MultiplyPoint(_toTarget, _emitter.ShownPosition(particle));
    const Vector3 across = (_right * top.y - _up * top.x) * extents.x;
    const Vector3 along = (_right * top.x + _up * top.y) * extents.y;
    return {{centre - across - along, centre - across + along, centre + across + along, centre + across - along},
            simulation.CurrentColor(particle)};
}

} // namespace Corvel
