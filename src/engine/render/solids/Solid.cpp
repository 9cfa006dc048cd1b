/*
 * Shapes, colours and duplicates a run of vertices and indices that lies in a builder's shared
 * arrays. A solid stores only offsets and counts and takes new spans at each access, so growth of
 * those arrays does not invalidate it. Moving, rotating and scaling each become a matrix for
 * Transform, and painting ends in the overload that takes a function.
 */
#include "engine/render/solids/Solid.h"

#include "engine/math/Quaternion.h"
#include "engine/render/solids/MeshBuilder.h"

#include <glm/ext/matrix_transform.hpp>

#include <algorithm>

namespace Corvel {

// The solid reaches from the given starts to the present ends of both arrays: with 24 vertices and
// firstVertex 16 it owns 8. Its own geometry must therefore be in place, and nothing after it.
Solid::Solid(MeshBuilder& builder, std::size_t firstVertex, std::size_t firstIndex)
    : _builder(&builder),
      _firstVertex(firstVertex),
      _vertexCount(builder._vertices.size() - firstVertex),
      _firstIndex(firstIndex),
      _indexCount(builder._indices.size() - firstIndex) {}

std::span<MeshVertex> Solid::Vertices() {
    return std::span(_builder->_vertices).subspan(_firstVertex, _vertexCount);
}

std::span<std::uint32_t> Solid::Indices() {
    return std::span(_builder->_indices).subspan(_firstIndex, _indexCount);
}

Solid& Solid::Move(Vector3 offset) {
    return Transform(glm::translate(Matrix4(1.f), offset));
}

Solid& Solid::Rotate(Vector3 degrees) {
    return Transform(glm::mat4_cast(Euler(degrees)));
}

Solid& Solid::Scale(Vector3 factors) {
    return Transform(glm::scale(Matrix4(1.f), factors));
}

Solid& Solid::Transform(const Matrix4& transform) {
    const glm::mat3 axes(transform);
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
    // which the matrix itself would not.
    const glm::mat3 normals = glm::transpose(glm::inverse(axes));
    for (MeshVertex& vertex : Vertices()) {
        vertex.position = Vector3(transform * Vector4(vertex.position, 1.f));
        vertex.normal = glm::normalize(normals * vertex.normal);
    }
    // A negative determinant is a reflection, which flips the winding. Reversing the list restores
    // it: 0 1 2 becomes 2 1 0.
    if (glm::determinant(axes) < 0.f) {
        std::ranges::reverse(Indices());
    }
    return *this;
}

Solid& Solid::Paint(Color color) {
    return Paint([color](Vector3) { return color; });
}

Solid& Solid::Paint(Color low, Color high, Vector3 axis) {
    if (_vertexCount == 0) {
        return *this;
    }
    const auto height = [axis](const MeshVertex& vertex) { return glm::dot(vertex.position, axis); };
    const auto [lowest, highest] = std::ranges::minmax(Vertices(), {}, height);
    const float bottom = height(lowest);
    // The lower bound avoids a division by zero when all heights are equal. With heights from -1
    // to 3, a vertex at 1 gets (1 + 1) / 4 = 0.5.
    const float span = std::max(height(highest) - bottom, std::numeric_limits<float>::epsilon());
    return Paint([&](Vector3 position) { return Lerp(low, high, (glm::dot(position, axis) - bottom) / span); });
}

Solid& Solid::Paint(const std::function<Color(Vector3 position)>& colorAt) {
    for (MeshVertex& vertex : Vertices()) {
        vertex.color = Color32(colorAt(vertex.position));
    }
    return *this;
}

Solid Solid::Mirror() {
    return Copy().Scale({-1.f, 1.f, 1.f});
}

Solid Solid::Copy() {
    // Adding moves the builder's storage, so the originals are taken out first.
    const std::vector vertices(Vertices().begin(), Vertices().end());
    std::vector indices(Indices().begin(), Indices().end());
    for (std::uint32_t& index : indices) {
        // Makes the indices relative to the copied vertices: with _firstVertex 16, index 18
        // becomes 2.
        index -= static_cast<std::uint32_t>(_firstVertex);
    }
    return _builder->Add(vertices, indices);
}

} // namespace Corvel
