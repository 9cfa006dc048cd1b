#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace Corvel {

class ParticleEmitter;

/// Draws the particles of a `ParticleSystem`, which adds it. Its material starts as the shared one for the effect's
/// blend.
class ParticleRenderer final : public Renderer {
public:
    explicit ParticleRenderer(ParticleEmitter& emitter);

    Bounds WorldBounds() const override;
    bool IsSeenBy(const Camera& camera) const override;
    /// Its emitter calls this whenever the number of its particles may have changed.
    void FollowParticleCount();
    void Submit(DrawList& draws, const Camera& camera) override;

private:
    Matrix4 SpaceToWorld() const;
    void BuildMesh(const Camera& camera);

    Handle<ParticleEmitter> _emitter;
    Ref<Mesh> _mesh;
    std::vector<MeshVertex> _vertices;
    std::vector<std::uint32_t> _indices;
};

} // namespace Corvel
