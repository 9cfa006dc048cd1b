/*
 * Submits a draw for each material of a mesh, placed by the node's world matrix, and keeps the
 * base class pointed at the box that its bounds come from. That box is either the mesh's or the
 * one set here, so a change of mesh or bounds has to end in `FollowBounds`.
 */
#include "engine/render/renderers/MeshRenderer.h"

#include "engine/scene/Node.h"

namespace Corvel {

Handle<MeshRenderer> MeshRenderer::Build(Node& parent, Ref<Mesh> mesh, Ref<Material> material) {
    auto& renderer = parent.CreateChild(mesh && !mesh->Name().empty() ? mesh->Name() : "Mesh").Add<MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetMaterial(material ? material : Material::Shared("toy"));
    return &renderer;
}

MeshRenderer::MeshRenderer() {
    FollowBounds();
}

void MeshRenderer::SetMesh(Ref<Mesh> mesh) {
    _mesh = std::move(mesh);
    FollowBounds();
}

void MeshRenderer::SetLocalBounds(Bounds bounds) {
    _ownBounds.Set(bounds);
    _hasOwnBounds = true;
    FollowBounds();
}

void MeshRenderer::FollowBounds() {
    // This hands over an address, so a new mesh needs a new call, or the old mesh's box would stay
    // in use. Bounds set here outlast a change of mesh, as nothing clears the flag.
    CarryBounds(_hasOwnBounds || !_mesh ? &_ownBounds : &_mesh->TrackedBounds());
}

DrawInstance MeshRenderer::Instance() const {
    return {Owner().WorldMatrix(), _tint.ToVector4()};
}

Bounds MeshRenderer::LocalBounds() const {
    if (_hasOwnBounds) {
        return _ownBounds.box;
    }
    // The reference's own test reads its second word, on the line after the one that this reads.
    const Mesh* mesh = _mesh.Get();
    return mesh && !mesh->IsDestroyed() ? mesh->GetBounds() : Bounds();
}

Bounds MeshRenderer::WorldBounds() const {
    return LocalBounds().Transformed(Owner().WorldMatrix());
}

void MeshRenderer::Submit(DrawList& draws, const Camera&) {
    for (int slot = 0; _mesh && slot < std::ssize(Materials()); ++slot) {
        Draw draw = MakeDraw(*_mesh, slot);
        // Three materials on two sub-meshes draw 0, 1 and 1; one material on two sub-meshes draws
        // just 0.
        draw.subMesh = std::min(slot, _mesh->SubMeshCount() - 1);
        draw.instance = Instance();
        draws.Add(draw);
    }
}

} // namespace Corvel
