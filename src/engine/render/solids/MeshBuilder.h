#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/solids/Solid.h"

#include <span>
#include <string>
#include <vector>

namespace Corvel {

/// Builds one mesh, for one draw, out of rounded solids. Each starts white and centred on the origin; those of
/// revolution stand along y.
///
///     MeshBuilder model;
///     model.Sphere(0.5f).Scale({1.f, 0.9f, 1.f}).Paint(body);
///     model.Sphere(0.1f).Move({0.2f, 0.1f, -0.45f}).Paint(eye).Mirror();
///     MeshRenderer::Build(node, model.Build("Blob"));
class MeshBuilder {
public:
    static constexpr int DefaultSegments = 24;

    /// How many segments go round the solids that follow. Small ones look as good with 10, and draw faster.
    MeshBuilder& Segments(int count);
    /// How many steps take a quarter turn round the rims, tubes, bevels and spheres that follow. Those only a pixel or
    /// two across on the screen look the same with 1, and draw in far fewer triangles. 0, as at first, takes a quarter
    /// of the segments, and 3 for a bevel.
    MeshBuilder& Steps(int perQuarterTurn);

    Solid Sphere(float radius);
    /// `height` is from tip to tip.
    Solid Capsule(float radius, float height);
    Solid RoundedBox(Vector3 size, float radius);
    /// `rounding` softens both rims, or the tip when the top radius is 0.
    Solid Cone(float bottomRadius, float topRadius, float height, float rounding = 0.f);
    Solid Cylinder(float radius, float height, float rounding = 0.f) { return Cone(radius, radius, height, rounding); }
    /// Less than a full turn gives an arc with round ends, centred on -z.
    Solid Torus(float radius, float tubeRadius, float degrees = 360.f);
    /// The upper half of a torus's tube, from its outer edge over to its inner: a round rim laid on a face at y = 0,
    /// which would hide the lower half.
    Solid Rim(float radius, float tubeRadius);
    /// Spins (radius, y) points, given from the bottom up, around y. A point given twice makes a crease.
    Solid Lathe(std::span<const Vector2> profile);
    Solid Lathe(std::initializer_list<Vector2> profile) { return Lathe(std::span(profile.begin(), profile.size())); }
    /// An outline in x-y, running either way, given thickness along z and a rounded edge on both faces.
    Solid Slab(std::span<const Vector2> outline, float thickness, float bevel = 0.f);

    Solid Add(std::span<const MeshVertex> vertices, std::span<const std::uint32_t> indices);
    Solid Add(const Mesh& mesh) { return Add(mesh.Vertices(), mesh.Indices()); }
    Solid Add(const MeshBuilder& other) { return Add(other._vertices, other._indices); }
    /// Everything so far, as one solid.
    Solid All() { return Solid(*this, 0, 0); }

    Ref<Mesh> Build(std::string name = {}) const;

private:
    friend class Solid;

    /// A point of a profile, and which way the surface faces there.
    struct ProfilePoint {
        Vector2 position;
        Vector2 normal;
    };

    int QuarterSegments() const { return _steps > 0 ? _steps : std::max(2, _segments / 4); }
    void AddArc(std::vector<ProfilePoint>& profile, Vector2 center, float radius, float from, float to) const;
    Solid Spin(std::span<const ProfilePoint> profile, float degrees = 360.f);
    /// Joins the newest vertices, which lie in rows. Columns run rightward and rows upward, as seen from outside.
    void StitchGrid(std::size_t rows, std::size_t columns);
    void AddSlabFace(std::span<const Vector2> outline, float z);

    std::vector<MeshVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    int _segments = DefaultSegments;
    int _steps = 0;
};

} // namespace Corvel
