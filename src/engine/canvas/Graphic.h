#pragma once

#include "engine/canvas/CanvasElement.h"
#include "engine/canvas/CanvasMesh.h"

namespace Corvel {

class Material;
class Texture;

/// Anything drawn on a canvas; a node has at most one. A subclass fills a mesh, which is kept until it calls
/// `SetMeshDirty` or is resized.
class Graphic : public CanvasElement {
public:
    static constexpr CanvasRole ElementRole = CanvasRole::Graphic;

    ~Graphic() override;

    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { SetMeshValue(_color, color); }
    void SetAlpha(float alpha);

    /// Whether a pointer over the rectangle stops here. Off at first, so that decoration never swallows a tap.
    bool IsRaycastTarget() const { return _isRaycastTarget; }
    void SetRaycastTarget(bool isTarget);
    /// Shrinks the area that a pointer hits; negative insets grow it.
    void SetRaycastPadding(const Insets& padding) { _raycastPadding = padding; }
    Rect RaycastArea() const;

    /// Null is the shared canvas material. Any other costs a draw of its own; see docs/canvas.md for its shader.
    const Ref<Material>& GetMaterial() const { return _material; }
    void SetMaterial(Ref<Material> material);
    /// The texture of the mesh's sprite quads; null is plain white.
    virtual Ref<Texture> MainTexture() const;

    void SetMeshDirty() { _isMeshDirty = true; }
    /// The mesh with its effects, rebuilt first when it is dirty.
    const CanvasMesh& CurrentMesh();
    /// Changes with every rebuild, and is never the same for two graphics.
    std::uint64_t MeshVersion() const { return _meshVersion; }
    const Rect& MeshExtent() const { return _meshExtent; }

protected:
    Graphic();

    /// Adds the graphic's triangles to the empty `mesh`, in local space and in `GetColor()`.
    virtual void BuildMesh(CanvasMesh& mesh) = 0;
    void OnResized() override { SetMeshDirty(); }

    /// Stores a setting that the mesh depends on.
    template <class T>
    void SetMeshValue(T& field, const T& value) {
        if (field != value) {
            field = value;
            SetMeshDirty();
        }
    }

private:
    Color _color{1.f, 1.f, 1.f, 1.f};
    Ref<Material> _material;
    Insets _raycastPadding;
    bool _isRaycastTarget = false;

    bool _isMeshDirty = true;
    CanvasMesh _mesh;
    Rect _meshExtent;
    std::uint64_t _meshVersion = 0;
};

} // namespace Corvel
