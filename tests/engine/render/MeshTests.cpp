/*
 * Checks that a mesh gives the right bounds, vertices and indices however it was filled. The first
 * test moves the positions about in the vertex layout, and the second replaces a larger mesh by a
 * smaller one. The third fills one mesh by copying and another through spans written in place,
 * then compares the two.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace Corvel {
namespace {

// Matches the layout of uv then position field for field, so the position starts behind the two
// floats of uv and not at the vertex's first byte.
struct UvFirst {
    Vector2 uv;
    Vector3 position;
};

Bounds BoundsOf(const std::vector<Vector3>& positions) {
    // Starts from the first point, as a box started at zero would always take in the origin. The
    // list must not be empty, since front is undefined then.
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
            // The uv of 9 and -9 lies outside all the positions, so bounds read from the wrong
            // offset would come out too large.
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
        // The count comes first because WriteVertices fills only vertices that exist. Stream 0
        // stays unwritten, as the bounds need stream 1 alone.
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
        // Taken for positions, these uvs would give bounds reaching from 1 to 4 instead of zero.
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
    // Takes the vertices with x of 2, 3 and 4. If the bounds still counted the first two, their
    // minimum would be 0 instead of 2.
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

TEST(Mesh, VerticesAndIndicesWrittenInPlaceMakeTheMeshThatCopiesOfThemMake) {
    std::vector<MeshVertex> vertices(4);
    for (int i = 0; i < 4; ++i) {
        vertices[i] = {.position = Vector3(static_cast<float>(i), static_cast<float>(i * i), 0.f),
                       .color = {1, 2, 3, static_cast<std::uint8_t>(i)},
                       .uv = Vector2(0.5f * static_cast<float>(i))};
    }
    const std::vector<std::uint32_t> indices{3, 2, 1, 3, 1, 0};
    // Whatever the mesh held before: nothing, more of the same kind, or another layout over two streams in parts.
    const auto fresh = [](Mesh&) {};
    const auto larger = [](Mesh& mesh) { mesh.Set(std::vector<MeshVertex>(9), std::vector<std::uint32_t>(12, 5)); };
    const auto otherLayout = [](Mesh& mesh) {
        mesh.SetLayout(
            {{VertexAttribute::Uv0, VertexFormat::Float2, 0}, {VertexAttribute::Position, VertexFormat::Float3, 1}});
        mesh.SetVertexCount(7);
        mesh.SetIndices(std::vector<std::uint32_t>(9, 1));
        // Two parts over nine indices: the next Set has to drop them, as the checks below expect
        // one part of six.
        const SubMesh parts[] = {{0, 3}, {3, 6}};
        mesh.SetSubMeshes(parts);
    };
    // The three lambdas differ in type, so each is wrapped in a std::function to share one list.
    for (const auto& before : {std::function<void(Mesh&)>(fresh), std::function<void(Mesh&)>(larger),
                               std::function<void(Mesh&)>(otherLayout)}) {
        Mesh copied;
        before(copied);
        copied.Set(vertices, indices);
        Mesh written;
        before(written);
        written.Set(4, 6, [&](std::span<MeshVertex> to, std::span<std::uint32_t> toIndices) {
            // A failed ASSERT leaves only this lambda and not the test, so the comparisons below
            // would still run.
            ASSERT_EQ(to.size(), vertices.size());
            ASSERT_EQ(toIndices.size(), indices.size());
            std::ranges::copy(vertices, to.begin());
            std::ranges::copy(indices, toIndices.begin());
        });

        EXPECT_TRUE(std::ranges::equal(written.Layout(), copied.Layout()));
        ASSERT_EQ(written.VertexCount(), copied.VertexCount());
        // Compares whole vertices byte by byte, which means something only with the equal layouts
        // and counts checked above.
        EXPECT_EQ(std::memcmp(written.Vertices().data(), copied.Vertices().data(), sizeof(MeshVertex) * 4), 0);
        EXPECT_TRUE(std::ranges::equal(written.Indices(), copied.Indices()));
        EXPECT_EQ(written.SubMeshCount(), 1);
        EXPECT_EQ(written.GetSubMesh(0).indexCount, 6);
        EXPECT_EQ(written.GetBounds().min, copied.GetBounds().min);
        EXPECT_EQ(written.GetBounds().max, copied.GetBounds().max);
    }
}

} // namespace
} // namespace Corvel
