#pragma once

#include "engine/render/Mesh.h"

#include <array>
#include <vector>

namespace Corvel {

/// GL takes an offset into a buffer in the form of a pointer.
inline const void* BufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

/// A mesh's buffers on the device.
class GpuMesh final : public GpuResource {
public:
    GpuMesh();
    ~GpuMesh() override;

    /// What shaders read from the attributes that a mesh lacks.
    static void SetAttributeDefaults();
    /// Uploads what changed, and readies the mesh to be drawn with the instances at the start of `instanceBuffer`.
    static void Bind(const Mesh& mesh, unsigned instanceBuffer);

    /// A mesh's vertices, indices and layout as they are now, to be drawn on another thread's context.
    struct Copy {
        std::array<std::vector<std::byte>, Mesh::StreamCount> streams;
        std::array<std::size_t, Mesh::StreamCount> strides{};
        std::vector<VertexField> layout;
        std::vector<std::uint32_t> indices;
        SubMesh range;

        static Copy Of(const Mesh& mesh, int subMesh);
        /// Only the first triangle of the sub-mesh, with its three vertices: all that a driver compiles a draw for.
        static Copy FirstTriangleOf(const Mesh& mesh, int subMesh);
    };
    /// The buffers of a copy on the context current where it is made, which need not be the device's, bound for
    /// drawing with the instances in `instanceBuffer`.
    class Standalone {
    public:
        Standalone(const Copy& copy, unsigned instanceBuffer);
        ~Standalone();
        Standalone(const Standalone&) = delete;
        Standalone& operator=(const Standalone&) = delete;

    private:
        unsigned _vertexArray = 0;
        std::vector<unsigned> _buffers;
    };

private:
    struct Buffer {
        unsigned name = 0;
        std::size_t capacity = 0;

        void Upload(unsigned target, std::span<const std::byte> bytes, Mesh::Changes& changes);
    };

    void ApplyLayout(const Mesh& mesh);

    unsigned _vertexArray = 0;
    std::array<Buffer, Mesh::StreamCount> _streams;
    Buffer _indices;
    std::vector<VertexField> _layout;
};

} // namespace Corvel
