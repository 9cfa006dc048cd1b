/*
 * Puts an emitter's particles on a canvas by turning each one into a tinted quad in a graphic on
 * the same node. The image wakes, adds the graphic and marks its mesh dirty when the particles
 * change. The graphic then reads the particles back through its handle to the emitter when its
 * mesh is built.
 */
#include "engine/particles/ParticleImage.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/particles/ParticleQuad.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace Corvel {
namespace {

class ParticleGraphic final : public Graphic {
public:
    explicit ParticleGraphic(ParticleEmitter& emitter) : _emitter(emitter) {
        // The material is chosen here only, so a later change of the effect's blend does not reach
        // this graphic.
        if (emitter.Effect().blend == ParticleBlend::Additive) {
            SetMaterial(Material::Shared("canvas_additive"));
        }
    }

    Ref<Texture> MainTexture() const override { return HasQuads() ? _emitter->GetSprite()->GetTexture() : nullptr; }

private:
    bool HasQuads() const { return _emitter && _emitter->ParticleCount() > 0 && _emitter->GetSprite(); }

    void BuildMesh(CanvasMesh& mesh) override {
        const Node* space = HasQuads() ? _emitter->SpaceNode() : nullptr;
        if (!space) {
            return;
        }
        // Leads from the particles' space through the world into this node's space. When the two
        // are the same node, the identity spares the inverse transforms.
        const Matrix4 toLocal = space == &Owner() ? Matrix4(1.f) : IntoSpaceOf(Owner(), space->WorldMatrix());
        const ParticleQuads quads(*_emitter, *_emitter->GetSprite(), toLocal, Axis::Right, Axis::Up);
        for (const Particle& particle : _emitter->Particles()) {
            const ParticleQuad quad = quads.Of(particle);
            const Color32 color = quad.color * GetColor();
            std::array<CanvasVertex, ParticleQuad::CornerCount> corners;
            for (int i = 0; i < ParticleQuad::CornerCount; ++i) {
                corners[i] = {.position = ToVector3(ToVector2(quad.corners[i])), .color = color, .uv = quads.Uv(i)};
            }
            mesh.AddQuad(corners);
        }
    }

    Handle<ParticleEmitter> _emitter;
};

} // namespace

Handle<ParticleImage> ParticleImage::Build(Node& parent, std::string name, ParticleEffect effect) {
    return RectTransform::Create(parent, std::move(name)).Owner().Add<ParticleImage>(std::move(effect));
}

Graphic& ParticleImage::GetGraphic() {
    // Tests the handle rather than relying on `OnWake`, so a caller may ask for the graphic before
    // the node wakes.
    if (!_graphic) {
        _graphic = Owner().Add<ParticleGraphic>(*this);
    }
    return *_graphic;
}

/// A screen canvas travels with its camera, so particles that stay behind must stay on the canvas, not in the world.
const Node* ParticleImage::WorldNode() const {
    const Canvas* canvas = Canvas::Above(Owner());
    return canvas ? &canvas->Root().Owner() : nullptr;
}

void ParticleImage::OnParticlesChanged() {
    // Particles may change before the graphic exists, and then there is no mesh to mark.
    if (_graphic) {
        _graphic->SetMeshDirty();
    }
}

} // namespace Corvel
