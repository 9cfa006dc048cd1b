#include "engine/render/device/GpuMesh.h"

#include "engine/render/device/GraphicsDevice.h"

#include <GLES3/gl3.h>

namespace Corvel {
namespace {

// These match the locations in common.glsl.
constexpr GLuint FirstInstanceLocation = static_cast<GLuint>(VertexAttribute::Uv3) + 1;
constexpr GLuint InstanceLocations = sizeof(DrawInstance) / sizeof(Vector4);

GLuint Location(VertexAttribute attribute) {
    return static_cast<GLuint>(attribute);
}

} // namespace

GpuMesh::GpuMesh() {
    glGenVertexArrays(1, &_vertexArray);
    glBindVertexArray(_vertexArray);
    for (Buffer& stream : _streams) {
        glGenBuffers(1, &stream.name);
    }
    glGenBuffers(1, &_indices.name);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices.name);
    for (GLuint column = 0; column < InstanceLocations; ++column) {
        glEnableVertexAttribArray(FirstInstanceLocation + column);
        glVertexAttribDivisor(FirstInstanceLocation + column, 1);
    }
}

GpuMesh::~GpuMesh() {
    if (GraphicsDevice::Current() == nullptr) {
        return;
    }
    glDeleteVertexArrays(1, &_vertexArray);
    for (Buffer& stream : _streams) {
        glDeleteBuffers(1, &stream.name);
    }
    glDeleteBuffers(1, &_indices.name);
}

void GpuMesh::SetAttributeDefaults() {
    glVertexAttrib4f(Location(VertexAttribute::Normal), 0.f, 0.f, -1.f, 0.f);
    glVertexAttrib4f(Location(VertexAttribute::Color), 1.f, 1.f, 1.f, 1.f);
}

void GpuMesh::Bind(const Mesh& mesh, unsigned instanceBuffer, std::size_t firstInstance) {
    if (!mesh._gpu) {
        mesh._gpu = std::make_unique<GpuMesh>();
    }
    auto& gpu = static_cast<GpuMesh&>(*mesh._gpu);
    glBindVertexArray(gpu._vertexArray);
    for (int stream = 0; stream < Mesh::StreamCount; ++stream) {
        gpu._streams[stream].Upload(GL_ARRAY_BUFFER, mesh._streams[stream].bytes, mesh._streams[stream].changes);
    }
    gpu._indices.Upload(GL_ELEMENT_ARRAY_BUFFER, std::as_bytes(mesh.Indices()), mesh._indexChanges);
    if (gpu._layout != mesh._layout) {
        gpu.ApplyLayout(mesh);
    }

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint column = 0; column < InstanceLocations; ++column) {
        glVertexAttribPointer(FirstInstanceLocation + column, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                              BufferOffset(firstInstance * sizeof(DrawInstance) + column * sizeof(Vector4)));
    }
}

void GpuMesh::Buffer::Upload(unsigned target, std::span<const std::byte> bytes, Mesh::Changes& changes) {
    if (bytes.size() > capacity) {
        capacity = std::max(bytes.size(), capacity * 2);
        glBindBuffer(target, name);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
        changes = {0, bytes.size()};
    }
    const std::size_t end = std::min(changes.end, bytes.size());
    if (changes.begin < end) {
        glBindBuffer(target, name);
        glBufferSubData(target, static_cast<GLintptr>(changes.begin), static_cast<GLsizeiptr>(end - changes.begin),
                        bytes.data() + changes.begin);
    }
    changes = {};
}

void GpuMesh::ApplyLayout(const Mesh& mesh) {
    for (const VertexField& field : _layout) {
        glDisableVertexAttribArray(Location(field.attribute));
    }
    _layout = mesh._layout;
    std::array<std::size_t, Mesh::StreamCount> offsets{};
    for (const VertexField& field : _layout) {
        const bool packed = field.format == VertexFormat::Bytes4;
        glBindBuffer(GL_ARRAY_BUFFER, _streams[field.stream].name);
        glEnableVertexAttribArray(Location(field.attribute));
        glVertexAttribPointer(Location(field.attribute), packed ? 4 : static_cast<int>(field.format),
                              packed ? GL_UNSIGNED_BYTE : GL_FLOAT, packed,
                              static_cast<GLsizei>(mesh.Stride(field.stream)), BufferOffset(offsets[field.stream]));
        offsets[field.stream] += field.Size();
    }
}

} // namespace Corvel
