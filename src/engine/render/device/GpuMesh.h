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
    /// Uploads what changed, and readies the mesh to be drawn with the instances from `firstInstance` on.
    static void Bind(const Mesh& mesh, unsigned instanceBuffer, std::size_t firstInstance);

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
