#include "engine/render/renderers/MeshRenderer.h"

#include "engine/scene/Node.h"

namespace Corvel {

Handle<MeshRenderer> MeshRenderer::Build(Node& parent, Ref<Mesh> mesh, Ref<Material> material) {
    auto& renderer = parent.CreateChild(mesh && !mesh->Name().empty() ? mesh->Name() : "Mesh").Add<MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetMaterial(material ? material : Material::Shared("toy"));
    return &renderer;
}

DrawInstance MeshRenderer::Instance() const {
    return {Owner().WorldMatrix(), _tint.ToVector4()};
}

Bounds MeshRenderer::LocalBounds() const {
    if (_localBounds) {
        return *_localBounds;
    }
    // The reference's own test reads its second word, on the line after the one that the visibility test reads.
    const Mesh* mesh = _mesh.Get();
    return mesh && !mesh->IsDestroyed() ? mesh->GetBounds() : Bounds();
}

Bounds MeshRenderer::WorldBounds() const {
    return LocalBounds().Transformed(Owner().WorldMatrix());
}

void MeshRenderer::Submit(DrawList& draws, const Camera&) {
    for (int slot = 0; _mesh && slot < std::ssize(Materials()); ++slot) {
        Draw draw = MakeDraw(*_mesh, slot);
        draw.subMesh = std::min(slot, _mesh->SubMeshCount() - 1);
        draw.instance = Instance();
        draws.Add(draw);
    }
}

} // namespace Corvel
