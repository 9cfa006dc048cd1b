#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"
#include "engine/object/Object.h"

#include <optional>
#include <span>
#include <vector>

namespace Corvel {

class Mesh;

struct LineVertex {
    Vector3 Position;
    /// The point's index, and the way across the strip from 0 to 1.
    Vector2 Uv;
    /// From the first point, along the trail.
    float Distance = 0.f;
};

/// One of the ribbons that run along a trail.
struct TrailStrip {
    float HalfWidth = 0.5f;
    float Z = 0.f;
};

/// The cross-section of a trail, and how it takes its bends.
struct TrailShape {
    TrailStrip Main{};
    TrailStrip Cut{};
    /// Two bands, with a gap between them.
    std::optional<TrailStrip> Overlay{};
    float OverlayHalfGap = 0.f;
    bool CorrectsAngles = true;
    /// A turn of more degrees than this gets a point in between.
    float SmoothingAngle = 15.f;
    /// What is drawn at the trail's ends, such as round caps, reaches this far past its points, at these heights. The
    /// bounds hold it too, so that a camera that cannot see them can see nothing of the trail.
    float EndReach = 0.f;
    float EndLowZ = 0.f;
    float EndHighZ = 0.f;
};

/// The geometry of a trail: a mesh that grows point by point, in constant time, with one sub-mesh for each strip.
class TrailMesh {
public:
    static constexpr int MainStrip = 0;
    static constexpr int CutStrip = 1;
    static constexpr int OverlayStrip = 2;
    /// In vertices.
    static constexpr int InitialCapacity = 1024;

    TrailMesh();
    ~TrailMesh();

    /// Clearing may replace it.
    const Ref<Mesh>& GetMesh() const { return _mesh; }
    std::span<const Vector2> Points() const { return _points; }
    int PointCount() const { return static_cast<int>(_points.size()); }
    int StripCount() const { return _shape.Overlay ? 3 : 2; }
    /// Up to the leading point.
    float Length() const { return _length; }

    /// For what is written from now on. Gaining or losing the overlay empties the trail.
    void SetShape(const TrailShape& shape);
    void Append(Vector2 point);
    /// Stretches the last segment to a position, and leaves the points alone.
    void UpdateLeadingPoint(Vector2 position);
    /// Stretches it as `UpdateLeadingPoint` does, in length and bounds, but leaves its vertices to
    /// `WriteHeldLeadingPoint`: for a trail that no camera sees, whose head moves every frame. What is drawn once they
    /// are written is what would have been.
    void HoldLeadingPoint(Vector2 position);
    void WriteHeldLeadingPoint();
    /// Writes every point again, in the present shape.
    void Rebuild();
    void Clear();

private:
    int VerticesPerPoint() const { return _shape.Overlay ? 8 : 4; }
    int PointCapacity() const;
    int FirstIndexOf(int strip) const;
    void CreateMesh();
    void Allocate(int vertexCapacity);
    void SettleSmoothingPoint(int index);
    bool InsertSmoothingPoint();
    void Reorient(int index, int back, int front);
    struct Quad {
        int Index;
        Vector2 Center;
        Vector2 Direction;
        float Distance;
    };

    Quad LeadingQuad(Vector2 position);
    void WriteQuad(int index, Vector2 center, Vector2 direction, float distance);
    /// Counts the quad's vertices into the bounds, writing them only if `write`.
    void PlaceQuad(const Quad& quad, bool write);
    Bounds WithEnds(const Bounds& strips) const;
    void PublishSegments();

    TrailShape _shape;
    Ref<Mesh> _mesh;
    std::vector<Vector2> _points;
    std::vector<float> _distances;
    /// The point that the last append put in, whose final place waits for the next one.
    std::optional<int> _smoothingPoint;
    std::optional<Bounds> _bounds;
    std::optional<Quad> _heldLeadingQuad;
    float _length = 0.f;
};

} // namespace Corvel
