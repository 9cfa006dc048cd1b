/*
 * Draws an emitter's particles in the world as one mesh, rebuilt on every submit because most
 * facings depend on the camera. Visibility is settled first from the particle count and bounds,
 * then `Submit` fills the vertex and index lists and hands over a single draw.
 */
#include "engine/particles/ParticleRenderer.h"

#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/ParticleQuad.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

#include <utility>

namespace Corvel {

ParticleRenderer::ParticleRenderer(ParticleEmitter& emitter) : _emitter(emitter), _mesh(MakeRef<Mesh>("Particles")) {
    SetMaterial(Material::Shared(emitter.Effect().blend == ParticleBlend::Additive ? "additive" : "sprite"));
    FollowParticleCount();
}

Bounds ParticleRenderer::WorldBounds() const {
    if (!_emitter || _emitter->ParticleCount() == 0) {
        // Without particles `ShownBounds` returns an inverted box, so a single point stands in for
        // it.
        return {Owner().Position(), Owner().Position()};
    }
    return _emitter->ShownBounds().Transformed(SpaceToWorld());
}

bool ParticleRenderer::IsSeenBy(const Camera& camera) const {
    // `Submit` uses the emitter without testing its handle, so it counts on this test having
    // passed.
    return _emitter && _emitter->ParticleCount() > 0 && Renderer::IsSeenBy(camera);
}

void ParticleRenderer::FollowParticleCount() {
    SetShowsNothing(!_emitter || _emitter->ParticleCount() == 0);
}

void ParticleRenderer::Submit(DrawList& draws, const Camera& camera) {
    if (!_emitter->GetSprite()) {
        return;
    }
    BuildMesh(camera);
    Draw draw = MakeDraw(*_mesh);
    draw.texture = _emitter->GetSprite()->GetTexture().Get();
    draws.Add(draw);
}

Matrix4 ParticleRenderer::SpaceToWorld() const {
    const Node* space = _emitter->SpaceNode();
    // No space node means that the particles already live in world space.
    return space ? space->WorldMatrix() : Matrix4(1.f);
}

void ParticleRenderer::BuildMesh(const Camera& camera) {
    const Node* plane =
        std::as_const(*_emitter).Effect().facing == ParticleFacing::Flat ? _emitter->SpaceNode() : &camera.Owner();
    const ParticleQuads quads(*_emitter, *_emitter->GetSprite(), SpaceToWorld(), plane ? plane->Right() : Axis::Right,
                              plane ? plane->Up() : Axis::Up);
    // Clearing keeps the capacity, so a steady particle count needs no new memory.
    _vertices.clear();
    _indices.clear();
    for (const Particle& particle : _emitter->GetSimulation().Particles()) {
        const ParticleQuad quad = quads.Of(particle);
        const auto first = static_cast<std::uint32_t>(_vertices.size());
        for (int corner = 0; corner < ParticleQuad::CornerCount; ++corner) {
            _vertices.push_back({.position = quad.corners[corner], .color = quad.color, .uv = quads.Uv(corner)});
        }
        // Two triangles share the diagonal from lower left to upper right. The second quad gets 4,
        // 5, 6 and 4, 6, 7.
        _indices.insert(_indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    _mesh->Set(_vertices, _indices);
}

} // namespace Corvel
