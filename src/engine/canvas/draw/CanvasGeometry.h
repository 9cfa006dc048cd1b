#pragma once

#include "engine/canvas/CanvasMesh.h"
#include "engine/canvas/draw/CanvasItem.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"

namespace Corvel {

/// The one mesh of a root canvas. It is told every frame what to hold, and rewrites only what differs from the last.
class CanvasGeometry {
public:
    CanvasGeometry();

    void Begin();
    /// The paints that the vertices of the item to append next use, a bit for each `CanvasPaint`.
    unsigned PaintsOf(const CanvasItem& item, const CanvasMesh& mesh) const;
    /// Appends the item's mesh, whose sprite quads read the given texture slot. A border whose middle is clear is
    /// appended as the band around that middle.
    void Append(const CanvasItem& item, const CanvasMesh& mesh, int textureSlot);
    void End();

    int IndexCount() const { return _indexCount; }
    Mesh& GetMesh() const { return *_mesh; }

private:
    /// The layout that assets/shaders/canvas_common.glsl reads.
    struct PackedVertex {
        Vector3 position;
        Vector3 flags;
        Color32 color;
        Vector4 uvAndEdge;
        Vector4 extra;
        Vector4 shape;
        Vector4 clip;
    };
    struct Entry {
        std::uint64_t meshVersion = 0;
        CanvasContext context;
        int textureSlot = 0;
        int firstVertex = 0;
        int firstIndex = 0;

        bool operator==(const Entry&) const = default;
    };

    void WriteVertices(const Entry& entry, const CanvasMesh& mesh);
    void WriteIndices(const Entry& entry, const CanvasMesh& mesh);

    Ref<Mesh> _mesh;
    std::vector<Entry> _entries;
    /// The paints of each entry's vertices.
    std::vector<unsigned> _entryPaints;
    std::size_t _entryCount = 0;
    int _vertexCount = 0;
    int _indexCount = 0;
    std::vector<PackedVertex> _packedVertices;
    std::vector<std::uint32_t> _shiftedIndices;
    /// The band of the border being appended.
    CanvasMesh _band;
};

} // namespace Corvel
