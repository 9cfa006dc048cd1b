#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Object.h"
#include "engine/render/GpuResource.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Corvel {

/// Shaders read these as aPosition, aNormal, aColor and aUv0 to aUv3. A mesh without colours is white.
enum class VertexAttribute { Position, Normal, Color, Uv0, Uv1, Uv2, Uv3 };
/// `Bytes4` is a Color32.
enum class VertexFormat { Float1 = 1, Float2, Float3, Float4, Bytes4 };

/// One field of a vertex. The fields of a stream lie packed, in the order given.
struct VertexField {
    VertexAttribute attribute;
    VertexFormat format;
    int stream = 0;

    std::size_t Size() const { return format == VertexFormat::Bytes4 ? 4 : sizeof(float) * static_cast<int>(format); }
    bool operator==(const VertexField&) const = default;
};

/// The vertex of a mesh that was given no layout of its own.
struct MeshVertex {
    Vector3 position{0.f};
    Vector3 normal{0.f, 0.f, -1.f};
    Color32 color{255, 255, 255, 255};
    Vector2 uv{0.f};
};

/// A run of indices that one material slot draws.
struct SubMesh {
    int firstIndex = 0;
    int indexCount = 0;
};

/// Triangles, in one or two vertex streams. Only what changed is uploaded, and memory is kept when it shrinks.
class Mesh final : public Object {
public:
    static constexpr int StreamCount = 2;

    explicit Mesh(std::string name = {});

    /// A unit square around the origin that faces -z, shared by all.
    static const Ref<Mesh>& Quad();

    const std::string& Name() const { return _name; }
    Ref<Mesh> Clone() const;
    /// Drops vertices, indices and sub-meshes, and keeps the layout.
    void Clear();

    /// Replaces everything with standard vertices in one sub-mesh, and computes the bounds.
    void Set(std::span<const MeshVertex> vertices, std::span<const std::uint32_t> indices);
    /// The same from bare positions.
    void Set(std::span<const Vector3> positions, std::span<const std::uint32_t> indices);
    /// The same for vertices and indices that are worked out one by one: `write(vertices, indices)` gives each of
    /// them its value in place, which spares a copy of both.
    template <class Write>
    void Set(int vertexCount, int indexCount, Write&& write) {
        const auto [vertices, indices] = ResetStandard(vertexCount, indexCount);
        write(vertices, indices);
        RecalculateBounds();
    }

    /// A change of layout drops the vertices.
    void SetLayout(std::span<const VertexField> fields);
    void SetLayout(std::initializer_list<VertexField> fields) { SetLayout(std::span(fields.begin(), fields.size())); }
    std::span<const VertexField> Layout() const { return _layout; }
    std::size_t Stride(int stream) const { return _streams.at(stream).stride; }

    int VertexCount() const { return _vertexCount; }
    /// Keeps the vertices that still fit.
    void SetVertexCount(int count);
    /// Replaces a whole stream, and sets the vertex count. Leaves the bounds alone.
    template <class Vertex>
    void SetVertices(const std::vector<Vertex>& vertices, int stream = 0) {
        SetVertices(std::span<const Vertex>(vertices), stream);
    }
    template <class Vertex>
    void SetVertices(std::span<const Vertex> vertices, int stream = 0) {
        ReplaceStream(stream, sizeof(Vertex), static_cast<int>(vertices.size()), std::as_bytes(vertices));
    }
    /// Overwrites the vertices from `first` on; they must exist.
    template <class Vertex>
    void WriteVertices(int first, std::span<const Vertex> vertices, int stream = 0) {
        WriteStream(stream, first, sizeof(Vertex), std::as_bytes(vertices));
    }
    template <class Vertex = MeshVertex>
    std::span<const Vertex> Vertices(int stream = 0) const {
        return {reinterpret_cast<const Vertex*>(ReadStream(stream, sizeof(Vertex))),
                static_cast<std::size_t>(_vertexCount)};
    }
    /// One field of one vertex in any layout; zero when the layout lacks it.
    Vector4 Read(int vertex, VertexAttribute attribute) const;
    Vector3 Position(int vertex) const { return Vector3(Read(vertex, VertexAttribute::Position)); }

    std::span<const std::uint32_t> Indices() const { return _indices; }
    /// Replaces all indices, as one sub-mesh.
    void SetIndices(std::span<const std::uint32_t> indices);
    /// Keeps the indices that still fit.
    void SetIndexCount(int count);
    /// Overwrites the indices from `first` on; they must exist.
    void WriteIndices(int first, std::span<const std::uint32_t> indices);

    /// With none set, all indices are one sub-mesh.
    void SetSubMeshes(std::span<const SubMesh> subMeshes);
    int SubMeshCount() const;
    SubMesh GetSubMesh(int index) const;

    const Bounds& GetBounds() const { return _bounds.box; }
    void SetBounds(const Bounds& bounds) { _bounds.Set(bounds); }
    void RecalculateBounds();
    /// The bounds with the count of their changes; a destroyed mesh has empty ones.
    const RevisedBounds& TrackedBounds() const { return _bounds; }

private:
    friend class GpuMesh;

    void DestroyNow() override;

    /// The bytes that the device has not seen yet.
    struct Changes {
        std::size_t begin = 0;
        std::size_t end = 0;

        void Add(std::size_t start, std::size_t size);
    };
    struct Stream {
        std::vector<std::byte> bytes;
        std::size_t stride = 0;
        mutable Changes changes;
    };

    void WriteStream(int stream, int first, std::size_t vertexSize, std::span<const std::byte> bytes);
    /// Sizes one stream for `count` vertices of its stride, and the others with it, and counts all of it as changed.
    std::span<std::byte> ResizeStream(int stream, int count);
    /// Standard vertices and indices in one sub-mesh, all of them to be written.
    std::pair<std::span<MeshVertex>, std::span<std::uint32_t>> ResetStandard(int vertexCount, int indexCount);
    /// Sets the vertex count and the whole of one stream at once, without clearing the bytes that it overwrites.
    void ReplaceStream(int stream, std::size_t vertexSize, int count, std::span<const std::byte> bytes);
    const std::byte* ReadStream(int stream, std::size_t vertexSize) const;

    // The visibility test of a renderer reads the bounds and their revision after the header: they share its cache
    // line.
    RevisedBounds _bounds;
    std::string _name;
    std::vector<VertexField> _layout;
    std::array<Stream, StreamCount> _streams;
    int _vertexCount = 0;
    std::vector<std::uint32_t> _indices;
    mutable Changes _indexChanges;
    std::vector<SubMesh> _subMeshes;
    mutable GpuSlot _gpu;
};

} // namespace Corvel
