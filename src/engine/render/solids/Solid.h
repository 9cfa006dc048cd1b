#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"

#include <functional>
#include <span>

namespace Corvel {

class MeshBuilder;

/// One solid in a builder, to be shaped, placed and painted. Each step acts on the result of those before it.
class Solid {
public:
    Solid& Move(Vector3 offset);
    /// About the origin, by Euler angles in degrees.
    Solid& Rotate(Vector3 degrees);
    Solid& Scale(Vector3 factors);
    Solid& Scale(float factor) { return Scale(Vector3(factor)); }
    Solid& Transform(const Matrix4& transform);

    Solid& Paint(Color color);
    /// Shades from one colour at its lowest point along `axis` to the other at its highest.
    Solid& Paint(Color low, Color high, Vector3 axis = {0.f, 1.f, 0.f});
    Solid& Paint(const std::function<Color(Vector3 position)>& colorAt);

    /// Adds its mirror image across x = 0, as for eyes, ears and feet, and answers that.
    Solid Mirror();
    Solid Copy();

private:
    friend class MeshBuilder;

    Solid(MeshBuilder& builder, std::size_t firstVertex, std::size_t firstIndex);

    std::span<MeshVertex> Vertices();
    std::span<std::uint32_t> Indices();

    MeshBuilder* _builder;
    std::size_t _firstVertex;
    std::size_t _vertexCount;
    std::size_t _firstIndex;
    std::size_t _indexCount;
};

} // namespace Corvel
