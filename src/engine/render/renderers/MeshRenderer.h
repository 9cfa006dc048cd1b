#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Corvel {

/// Draws a mesh where its node stands. Material k draws sub-mesh k; any further materials draw the last one again.
class MeshRenderer final : public Renderer {
public:
    /// A new child of `parent` that draws the mesh; with no material given, as a softly lit toy.
    static Handle<MeshRenderer> Build(Node& parent, Ref<Mesh> mesh, Ref<Material> material = nullptr);

    MeshRenderer();

    const Ref<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(Ref<Mesh> mesh);
    /// Multiplies the colour. Unlike a property, it does not stop copies of a mesh from being drawn as one.
    Color Tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }
    DrawInstance Instance() const;

    /// The mesh's own bounds, unless they were widened for what a material draws beyond the mesh.
    Bounds LocalBounds() const;
    void SetLocalBounds(Bounds bounds);

    Bounds WorldBounds() const override;
    void Submit(DrawList& draws, const Camera& camera) override;

private:
    /// The walks keep the world box while the mesh's bounds stay, or those set here.
    void FollowBounds();

    // What `WorldBounds` reads, in the cache line that holds the culling reach before them.
    Ref<Mesh> _mesh;
    /// Empty, and carried in place of the mesh's, until set.
    RevisedBounds _ownBounds;
    bool _hasOwnBounds = false;
    Color _tint = Colors::White;
};

} // namespace Corvel
