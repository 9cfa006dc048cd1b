/*
 * Puts meshes into GL buffers, in two ways. `Bind` serves the device's own draws: it creates a
 * `GpuMesh` at a mesh's first draw, keeps it with the mesh, and afterwards sends only changed
 * bytes and points the attributes anew when the layout differs. `Copy` takes a mesh's data without
 * calling GL, and `Standalone` builds buffers from it on whichever context is current, since GL
 * does not share vertex arrays between contexts. Both set attributes through the same helpers,
 * which write into the vertex array bound at the time.
 */
#include "engine/render/device/GpuMesh.h"

#include "engine/render/device/GraphicsDevice.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace Corvel {
namespace {

// These match the locations in common.glsl.
constexpr GLuint FirstInstanceLocation = static_cast<GLuint>(VertexAttribute::Uv3) + 1;
// An attribute location holds at most four floats, so an instance is spread over one location for
// each `Vector4`. It must be made of whole ones, as the division would drop a remainder.
constexpr GLuint InstanceLocations = sizeof(DrawInstance) / sizeof(Vector4);

GLuint Location(VertexAttribute attribute) {
    return static_cast<GLuint>(attribute);
}

// GL records the buffer bound to `GL_ARRAY_BUFFER` at this call, so the field's stream must be
// bound first. `Bytes4` is read as four normalized bytes, 255 becoming 1.0; any other format's
// number is its count of floats.
void PointAttribute(const VertexField& field, std::size_t stride, std::size_t offset) {
    const bool packed = field.format == VertexFormat::Bytes4;
    glEnableVertexAttribArray(Location(field.attribute));
    glVertexAttribPointer(Location(field.attribute), packed ? 4 : static_cast<int>(field.format),
                          packed ? GL_UNSIGNED_BYTE : GL_FLOAT, packed, static_cast<GLsizei>(stride),
                          BufferOffset(offset));
}

// Repeated at each `Bind`, since the vertex array remembers the buffer it was last pointed at and
// the next draw may bring another. It leaves the instance buffer bound to `GL_ARRAY_BUFFER`.
void PointInstances(unsigned instanceBuffer) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint column = 0; column < InstanceLocations; ++column) {
        glVertexAttribPointer(FirstInstanceLocation + column, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                              BufferOffset(column * sizeof(Vector4)));
    }
}

// A divisor of 1 moves these attributes on once an instance instead of once a vertex. The vertex
// array keeps both settings, so once for each array is enough.
void EnableInstances() {
    for (GLuint column = 0; column < InstanceLocations; ++column) {
        glEnableVertexAttribArray(FirstInstanceLocation + column);
        glVertexAttribDivisor(FirstInstanceLocation + column, 1);
    }
}

} // namespace

GpuMesh::GpuMesh() {
    glGenVertexArrays(1, &_vertexArray);
    // Bound before the rest because the index buffer's binding and the enabled attributes are
    // stored in the bound vertex array. The buffers get only names here; their capacity of zero
    // makes the first upload with data allocate.
    glBindVertexArray(_vertexArray);
    for (Buffer& stream : _streams) {
        glGenBuffers(1, &stream.name);
    }
    glGenBuffers(1, &_indices.name);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices.name);
    EnableInstances();
}

GpuMesh::~GpuMesh() {
    // Without a device the GL calls are skipped, and the names are simply forgotten.
    if (GraphicsDevice::Current() == nullptr) {
        return;
    }
    glDeleteVertexArrays(1, &_vertexArray);
    for (Buffer& stream : _streams) {
        glDeleteBuffers(1, &stream.name);
    }
    glDeleteBuffers(1, &_indices.name);
}

// These values belong to the context, not to a vertex array, so each context that draws needs its
// own call. Attributes not set here keep GL's initial 0, 0, 0, 1.
void GpuMesh::SetAttributeDefaults() {
    glVertexAttrib4f(Location(VertexAttribute::Normal), 0.f, 0.f, -1.f, 0.f);
    glVertexAttrib4f(Location(VertexAttribute::Color), 1.f, 1.f, 1.f, 1.f);
}

void GpuMesh::Bind(const Mesh& mesh, unsigned instanceBuffer) {
    if (!mesh._gpu) {
        mesh._gpu = std::make_unique<GpuMesh>();
    }
    auto& gpu = static_cast<GpuMesh&>(*mesh._gpu);
    // Must come before the uploads: binding the index buffer changes whichever vertex array is
    // bound, and would otherwise alter another mesh's.
    glBindVertexArray(gpu._vertexArray);
    for (int stream = 0; stream < Mesh::StreamCount; ++stream) {
        gpu._streams[stream].Upload(GL_ARRAY_BUFFER, mesh._streams[stream].bytes, mesh._streams[stream].changes);
    }
    gpu._indices.Upload(GL_ELEMENT_ARRAY_BUFFER, std::as_bytes(mesh.Indices()), mesh._indexChanges);
    if (gpu._layout != mesh._layout) {
        gpu.ApplyLayout(mesh);
    }
    PointInstances(instanceBuffer);
}

void GpuMesh::Buffer::Upload(unsigned target, std::span<const std::byte> bytes, Mesh::Changes& changes) {
    if (bytes.size() > capacity) {
        // Grows to at least double, so a mesh that gains a little at a time seldom reallocates:
        // from 1000, a need of 1200 gives 2000 and one of 2500 gives 2500. New storage holds none
        // of the old bytes, so the whole range is marked as changed. The buffer's name stays, and
        // with it the attribute pointers.
        capacity = std::max(bytes.size(), capacity * 2);
        glBindBuffer(target, name);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
        changes = {0, bytes.size()};
    }
    // The data may have shrunk since the change was noted: a change of 400 to 900 in 600 bytes
    // sends 400 to 600.
    const std::size_t end = std::min(changes.end, bytes.size());
    if (changes.begin < end) {
        glBindBuffer(target, name);
        glBufferSubData(target, static_cast<GLintptr>(changes.begin), static_cast<GLsizeiptr>(end - changes.begin),
                        bytes.data() + changes.begin);
    }
    changes = {};
}

void GpuMesh::ApplyLayout(const Mesh& mesh) {
    // An attribute that the new layout lacks must be switched off, or it would go on reading its
    // old buffer instead of the default value.
    for (const VertexField& field : _layout) {
        glDisableVertexAttribArray(Location(field.attribute));
    }
    _layout = mesh._layout;
    // Fields lie one after another within their stream, in layout order. After a field of 12 bytes
    // the next in that stream starts at 12, while the first of the other stream still starts at 0.
    std::array<std::size_t, Mesh::StreamCount> offsets{};
    for (const VertexField& field : _layout) {
        glBindBuffer(GL_ARRAY_BUFFER, _streams[field.stream].name);
        PointAttribute(field, mesh.Stride(field.stream), offsets[field.stream]);
        offsets[field.stream] += field.Size();
    }
}

// Takes all the mesh's vertices and indices, not just the sub-mesh's, so the range and the index
// values hold unchanged.
GpuMesh::Copy GpuMesh::Copy::Of(const Mesh& mesh, int subMesh) {
    Copy copy{.layout = mesh._layout, .indices = mesh._indices, .range = mesh.GetSubMesh(subMesh)};
    for (int stream = 0; stream < Mesh::StreamCount; ++stream) {
        copy.streams[stream] = mesh._streams[stream].bytes;
        copy.strides[stream] = mesh._streams[stream].stride;
    }
    return copy;
}

// Gathers the corners' vertices and numbers them afresh: indices 7, 9, 8 at a stride of 24 copy
// the bytes from 168, 216 and 192, which become vertices 0, 1 and 2. The range therefore starts at
// 0, wherever the sub-mesh did. A sub-mesh of fewer than three indices gives only those it has.
GpuMesh::Copy GpuMesh::Copy::FirstTriangleOf(const Mesh& mesh, int subMesh) {
    const SubMesh whole = mesh.GetSubMesh(subMesh);
    const int count = std::clamp(whole.indexCount, 0, 3);
    Copy copy{.layout = mesh._layout, .range = {.firstIndex = 0, .indexCount = count}};
    for (int stream = 0; stream < Mesh::StreamCount; ++stream) {
        const Mesh::Stream& source = mesh._streams[stream];
        copy.strides[stream] = source.stride;
        for (int corner = 0; corner < count && source.stride > 0; ++corner) {
            const std::size_t start = std::size_t{mesh._indices.at(whole.firstIndex + corner)} * source.stride;
            if (start + source.stride <= source.bytes.size()) {
                copy.streams[stream].insert(copy.streams[stream].end(), source.bytes.begin() + start,
                                            source.bytes.begin() + start + source.stride);
            }
        }
    }
    for (int corner = 0; corner < count; ++corner) {
        copy.indices.push_back(static_cast<std::uint32_t>(corner));
    }
    return copy;
}

GpuMesh::Standalone::Standalone(const Copy& copy, unsigned instanceBuffer) {
    glGenVertexArrays(1, &_vertexArray);
    glBindVertexArray(_vertexArray);
    // Notes each name in `_buffers`, from which the destructor frees them.
    const auto upload = [this](GLenum target, std::span<const std::byte> bytes) {
        GLuint name = 0;
        glGenBuffers(1, &name);
        _buffers.push_back(name);
        glBindBuffer(target, name);
        glBufferData(target, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STATIC_DRAW);
        return name;
    };
    upload(GL_ELEMENT_ARRAY_BUFFER, std::as_bytes(std::span(copy.indices)));
    std::array<GLuint, Mesh::StreamCount> streams{};
    for (int stream = 0; stream < Mesh::StreamCount; ++stream) {
        streams[stream] = upload(GL_ARRAY_BUFFER, copy.streams[stream]);
    }
    std::array<std::size_t, Mesh::StreamCount> offsets{};
    for (const VertexField& field : copy.layout) {
        glBindBuffer(GL_ARRAY_BUFFER, streams[field.stream]);
        PointAttribute(field, copy.strides[field.stream], offsets[field.stream]);
        offsets[field.stream] += field.Size();
    }
    EnableInstances();
    PointInstances(instanceBuffer);
}

// Has to run with the constructor's context current, because the vertex array exists only there.
// Unlike `GpuMesh`, it does not ask for a current device.
GpuMesh::Standalone::~Standalone() {
    glDeleteVertexArrays(1, &_vertexArray);
    glDeleteBuffers(static_cast<GLsizei>(_buffers.size()), _buffers.data());
}

} // namespace Corvel
