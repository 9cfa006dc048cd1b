/*
 * Keeps vertices as raw bytes in streams, along with indices, submesh ranges and bounds, and notes
 * which bytes have changed. The layout gives each stream its stride, so it is set before the
 * vertices, and a different layout drops those already there. Each buffer has one changed range,
 * which writes and growth widen.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Corvel {
namespace {

// The order and sizes must match `MeshVertex`, because `ResetStandard` hands out the stream's
// bytes as that type.
constexpr VertexField StandardLayout[] = {
    {VertexAttribute::Position, VertexFormat::Float3},
    {VertexAttribute::Normal, VertexFormat::Float3},
    {VertexAttribute::Color, VertexFormat::Bytes4},
    {VertexAttribute::Uv0, VertexFormat::Float2},
};

Ref<Mesh> MakeQuad() {
    std::vector<MeshVertex> corners;
    for (const Vector2 uv : {Vector2(0.f, 0.f), Vector2(0.f, 1.f), Vector2(1.f, 1.f), Vector2(1.f, 0.f)}) {
        // Shifting by half centres the unit square on the origin: uv (0, 1) lies at (-0.5, 0.5,
        // 0).
        corners.push_back({.position = Vector3(uv - 0.5f, 0.f), .uv = uv});
    }
    constexpr std::uint32_t Indices[] = {0, 1, 2, 0, 2, 3};
    auto quad = MakeRef<Mesh>("Quad");
    quad->Set(corners, Indices);
    return quad;
}

Vector4 Unpack(const VertexField& field, const std::byte* bytes) {
    if (field.format == VertexFormat::Bytes4) {
        // Bytes become 0 to 1, so 255 reads as 1. The other formats are copied as they are and
        // leave missing components at zero.
        return Vector4(bytes[0], bytes[1], bytes[2], bytes[3]) / 255.f;
    }
    Vector4 value(0.f);
    std::memcpy(static_cast<void*>(&value), bytes, field.Size());
    return value;
}

} // namespace

void Mesh::Changes::Add(std::size_t start, std::size_t size) {
    // An empty range takes the new start; otherwise one range spans both, gap included: bytes 0 to
    // 4 and 20 to 24 become 0 to 24.
    begin = begin < end ? std::min(begin, start) : start;
    end = std::max(end, start + size);
}

Mesh::Mesh(std::string name) : _name(std::move(name)) {
    SetLayout(StandardLayout);
}

const Ref<Mesh>& Mesh::Quad() {
    // Built at the first call and shared by all callers, so a change to it shows wherever it is
    // drawn.
    static const Ref<Mesh> quad = MakeQuad();
    return quad;
}

Ref<Mesh> Mesh::Clone() const {
    auto copy = MakeRef<Mesh>(_name);
    copy->_layout = _layout;
    copy->_streams = _streams;
    copy->_vertexCount = _vertexCount;
    copy->_indices = _indices;
    copy->_subMeshes = _subMeshes;
    copy->_bounds.box = _bounds.box;
    return copy;
}

void Mesh::Clear() {
    // The layout stays, so the mesh can be filled again with the same kind of vertex.
    SetVertexCount(0);
    _indices.clear();
    _subMeshes.clear();
    SetBounds({});
}

void Mesh::DestroyNow() {
    SetBounds({});
    Object::DestroyNow();
}

void Mesh::Set(std::span<const MeshVertex> vertices, std::span<const std::uint32_t> indices) {
    // The layout comes first, as a change of it empties the mesh, and the bounds last, as they are
    // read from the new vertices.
    SetLayout(StandardLayout);
    SetVertices(vertices);
    SetIndices(indices);
    RecalculateBounds();
}

void Mesh::Set(std::span<const Vector3> positions, std::span<const std::uint32_t> indices) {
    SetLayout({{VertexAttribute::Position, VertexFormat::Float3}});
    SetVertices(positions);
    SetIndices(indices);
    RecalculateBounds();
}

void Mesh::SetLayout(std::span<const VertexField> fields) {
    // Setting the same layout again keeps the vertices.
    if (std::ranges::equal(fields, _layout)) {
        return;
    }
    SetVertexCount(0);
    _layout.assign(fields.begin(), fields.end());
    for (Stream& stream : _streams) {
        // Strides are summed afresh from the fields of each stream, so they must start at zero.
        stream.stride = 0;
    }
    for (const VertexField& field : _layout) {
        _streams.at(field.stream).stride += field.Size();
    }
}

void Mesh::SetVertexCount(int count) {
    for (Stream& stream : _streams) {
        const std::size_t size = stream.stride * count;
        if (size > stream.bytes.size()) {
            // Noted before the resize, while the old size is known. Growing from 2 to 5 vertices
            // at a stride of 36 marks 108 bytes from byte 72; shrinking marks nothing.
            stream.changes.Add(stream.bytes.size(), size - stream.bytes.size());
        }
        stream.bytes.resize(size);
    }
    _vertexCount = count;
}

void Mesh::ReplaceStream(int stream, std::size_t vertexSize, int count, std::span<const std::byte> bytes) {
    Stream& target = _streams.at(stream);
    // A vertex size that differs from the stride ends in `WriteStream`, which throws.
    if (vertexSize != target.stride) {
        SetVertexCount(count);
        WriteStream(stream, 0, vertexSize, bytes);
        return;
    }
    std::ranges::copy(bytes, ResizeStream(stream, count).begin());
}

// Gives every stream room for `count` vertices, so that all agree with `_vertexCount`. The target
// counts as wholly changed, since the caller writes through the returned span, which holds until
// the stream is next resized.
std::span<std::byte> Mesh::ResizeStream(int stream, int count) {
    Stream& target = _streams.at(stream);
    for (Stream& other : _streams) {
        if (&other != &target) {
            const std::size_t size = other.stride * count;
            if (size > other.bytes.size()) {
                other.changes.Add(other.bytes.size(), size - other.bytes.size());
            }
            other.bytes.resize(size);
        }
    }
    const std::size_t size = target.stride * count;
    if (size > target.bytes.size()) {
        target.changes.Add(target.bytes.size(), size - target.bytes.size());
    }
    target.bytes.resize(size);
    target.changes.Add(0, size);
    _vertexCount = count;
    return target.bytes;
}

// Hands out the mesh's own memory to fill in place. The bounds are not touched, so the caller sets
// them once the positions are written.
std::pair<std::span<MeshVertex>, std::span<std::uint32_t>> Mesh::ResetStandard(int vertexCount, int indexCount) {
    SetLayout(StandardLayout);
    const std::span<std::byte> bytes = ResizeStream(0, vertexCount);
    SetIndexCount(indexCount);
    // `SetIndexCount` marks only growth, but the caller may write every index.
    _indexChanges.Add(0, Indices().size_bytes());
    _subMeshes.clear();
    return {{reinterpret_cast<MeshVertex*>(bytes.data()), static_cast<std::size_t>(vertexCount)}, _indices};
}

void Mesh::WriteStream(int stream, int first, std::size_t vertexSize, std::span<const std::byte> bytes) {
    Stream& target = _streams.at(stream);
    const std::size_t start = vertexSize * first;
    // A negative `first` would wrap to a huge offset, so it is tested by itself. In a stream of
    // 360 bytes with a stride of 36, three vertices from vertex 8 would end at 396 and throw.
    if (first < 0 || vertexSize != target.stride || start + bytes.size() > target.bytes.size()) {
        throw std::out_of_range(fmt::format("The vertices do not fit the mesh '{}'.", _name));
    }
    std::ranges::copy(bytes, target.bytes.data() + start);
    target.changes.Add(start, bytes.size());
}

const std::byte* Mesh::ReadStream(int stream, std::size_t vertexSize) const {
    if (vertexSize != Stride(stream)) {
        throw std::invalid_argument(fmt::format("The mesh '{}' has another kind of vertex.", _name));
    }
    return _streams[stream].bytes.data();
}

Vector4 Mesh::Read(int vertex, VertexAttribute attribute) const {
    // Fields are packed in layout order within their stream, so each stream has its own running
    // offset. In the standard layout Uv0 follows 12 + 12 + 4 bytes and starts at 28.
    std::array<std::size_t, StreamCount> offsets{};
    for (const VertexField& field : _layout) {
        if (field.attribute == attribute) {
            const Stream& stream = _streams[field.stream];
            return Unpack(field, &stream.bytes.at(stream.stride * vertex + offsets[field.stream]));
        }
        offsets[field.stream] += field.Size();
    }
    // An attribute that the layout lacks reads as zero.
    return Vector4(0.f);
}

void Mesh::SetIndices(std::span<const std::uint32_t> indices) {
    if (indices.size() > _indices.size()) {
        _indexChanges.Add(Indices().size_bytes(), (indices.size() - _indices.size()) * sizeof(std::uint32_t));
    }
    _indices.assign(indices.begin(), indices.end());
    _indexChanges.Add(0, indices.size_bytes());
    // The old ranges were cut for the old indices; without them the whole mesh is one submesh.
    _subMeshes.clear();
}

void Mesh::SetIndexCount(int count) {
    if (const auto size = static_cast<std::size_t>(count); size > _indices.size()) {
        _indexChanges.Add(Indices().size_bytes(), (size - _indices.size()) * sizeof(std::uint32_t));
    }
    // The submeshes stay, and `GetSubMesh` clips any that now reach past the end.
    _indices.resize(count);
}

void Mesh::WriteIndices(int first, std::span<const std::uint32_t> indices) {
    if (first < 0 || first + indices.size() > _indices.size()) {
        throw std::out_of_range(fmt::format("The indices do not fit the mesh '{}'.", _name));
    }
    std::ranges::copy(indices, _indices.begin() + first);
    _indexChanges.Add(first * sizeof(std::uint32_t), indices.size_bytes());
}

void Mesh::SetSubMeshes(std::span<const SubMesh> subMeshes) {
    _subMeshes.assign(subMeshes.begin(), subMeshes.end());
}

int Mesh::SubMeshCount() const {
    return std::max(1, static_cast<int>(_subMeshes.size()));
}

SubMesh Mesh::GetSubMesh(int index) const {
    const int total = static_cast<int>(_indices.size());
    if (_subMeshes.empty()) {
        return {0, total};
    }
    const SubMesh& range = _subMeshes.at(index);
    // Clipped to the indices there are: of 12, a range of 6 from 9 gives 3, and one starting at 15
    // gives none.
    const int first = std::clamp(range.firstIndex, 0, total);
    return {first, std::clamp(range.indexCount, 0, total - first)};
}

void Mesh::RecalculateBounds() {
    // The field is found once, and each position read as `Position` reads it. A layout without one has them at zero.
    const auto field = std::ranges::find(_layout, VertexAttribute::Position, &VertexField::attribute);
    if (_vertexCount == 0 || field == _layout.end()) {
        // No vertices give default bounds; vertices without positions give a single point at the
        // origin.
        SetBounds(_vertexCount == 0 ? Bounds() : Bounds{Vector3(0.f), Vector3(0.f)});
        return;
    }
    std::size_t offset = 0;
    for (auto before = _layout.begin(); before != field; ++before) {
        // Fields before the position count only if they share its stream.
        offset += before->stream == field->stream ? before->Size() : 0;
    }
    const Stream& stream = _streams[field->stream];
    // Checked once for the last vertex, since the loop below reads without checks. That vertex
    // needs only its bytes up to the end of the position, not a full stride.
    if (stream.bytes.size() < stream.stride * (_vertexCount - 1) + offset + field->Size()) {
        throw std::out_of_range(fmt::format("The mesh '{}' has fewer vertices than it counts.", _name));
    }
    const std::byte* first = stream.bytes.data() + offset;
    const bool isFloat3 = field->format == VertexFormat::Float3;
    const auto position = [&](int vertex) {
        const std::byte* at = first + stream.stride * vertex;
        if (!isFloat3) {
            return Vector3(Unpack(*field, at));
        }
        Vector3 point;
        std::memcpy(static_cast<void*>(&point), at, sizeof point);
        return point;
    };
    // Starting from the first vertex rather than zero keeps the origin out of the box unless the
    // mesh reaches it.
    Vector3 min = position(0);
    Vector3 max = min;
    for (int vertex = 1; vertex < _vertexCount; ++vertex) {
        // As `Bounds::Encapsulate` takes each.
        const Vector3 point = position(vertex);
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    SetBounds(Bounds{min, max});
}

} // namespace Corvel
