#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <vector>

namespace Corvel {
namespace {

struct UvFirst {
    Vector2 uv;
    Vector3 position;
};

Bounds BoundsOf(const std::vector<Vector3>& positions) {
    Bounds bounds{positions.front(), positions.front()};
    for (const Vector3& position : positions) {
        bounds.Encapsulate(position);
    }
    return bounds;
}

TEST(Mesh, BoundsFollowThePositionsWhereverTheLayoutKeepsThem) {
    const std::vector<Vector3> positions{{1.f, -2.f, 0.5f}, {-4.f, 3.f, 0.f}, {2.f, 7.f, -1.f}};
    {
        // After another field in the same stream.
        Mesh mesh;
        mesh.SetLayout(
            {{VertexAttribute::Uv0, VertexFormat::Float2}, {VertexAttribute::Position, VertexFormat::Float3}});
        std::vector<UvFirst> vertices;
        for (const Vector3& position : positions) {
            vertices.push_back({{9.f, -9.f}, position});
        }
        mesh.SetVertices(vertices);
        mesh.RecalculateBounds();
        EXPECT_EQ(mesh.GetBounds().min, BoundsOf(positions).min);
        EXPECT_EQ(mesh.GetBounds().max, BoundsOf(positions).max);
    }
    {
        // In a stream of their own, after fields of the first.
        Mesh mesh;
        mesh.SetLayout({{VertexAttribute::Uv0, VertexFormat::Float2, 0},
                        {VertexAttribute::Color, VertexFormat::Bytes4, 0},
                        {VertexAttribute::Position, VertexFormat::Float3, 1}});
        mesh.SetVertexCount(static_cast<int>(positions.size()));
        mesh.WriteVertices(0, std::span<const Vector3>(positions), 1);
        mesh.RecalculateBounds();
        EXPECT_EQ(mesh.GetBounds().min, BoundsOf(positions).min);
        EXPECT_EQ(mesh.GetBounds().max, BoundsOf(positions).max);
    }
    {
        // None at all: the positions read as zero.
        Mesh mesh;
        mesh.SetLayout({{VertexAttribute::Uv0, VertexFormat::Float2}});
        mesh.SetVertices(std::vector<Vector2>{{1.f, 2.f}, {3.f, 4.f}});
        mesh.RecalculateBounds();
        EXPECT_EQ(mesh.GetBounds().min, Vector3(0.f));
        EXPECT_EQ(mesh.GetBounds().max, Vector3(0.f));
    }
}

TEST(Mesh, SettingFewerVerticesAndIndicesReplacesThemWhole) {
    Mesh mesh;
    std::vector<MeshVertex> many(5);
    for (int i = 0; i < 5; ++i) {
        many[i].position = Vector3(static_cast<float>(i), 0.f, 0.f);
    }
    const std::uint32_t manyIndices[] = {0, 1, 2, 2, 3, 4};
    mesh.Set(many, manyIndices);
    const std::vector<MeshVertex> few(many.begin() + 2, many.begin() + 5);
    const std::uint32_t fewIndices[] = {0, 1, 2};
    mesh.Set(few, fewIndices);

    ASSERT_EQ(mesh.VertexCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mesh.Position(i), few[i].position);
    }
    EXPECT_EQ(std::vector<std::uint32_t>(mesh.Indices().begin(), mesh.Indices().end()),
              std::vector<std::uint32_t>(std::begin(fewIndices), std::end(fewIndices)));
    EXPECT_EQ(mesh.GetBounds().min, Vector3(2.f, 0.f, 0.f));
    EXPECT_EQ(mesh.GetBounds().max, Vector3(4.f, 0.f, 0.f));
}

} // namespace
} // namespace Corvel
