#pragma once

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Gradient.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Corvel {

/// `Flat` lies in the node's x-y plane.
enum class StripAlignment { FaceCamera, Flat };
/// `Stretch` runs u from 0 to 1 along the strip; `Tile` advances it by one for each world unit.
enum class StripTextureMode { Stretch, Tile };

/// A ribbon along points, whose width and colour change along its length: what lines and trails share.
class StripRenderer : public Renderer {
public:
    StripRenderer();

    /// The width is the multiplier times the curve.
    float WidthMultiplier() const { return _widthMultiplier; }
    void SetWidthMultiplier(float multiplier) {
        _widthMultiplier = multiplier;
        _keptRevision.reset();
    }
    const AnimationCurve& WidthCurve() const { return _widthCurve; }
    void SetWidthCurve(AnimationCurve curve) {
        _widthCurve = std::move(curve);
        _keptRevision.reset();
    }
    void SetWidths(float start, float end);

    const Gradient& ColorGradient() const { return _gradient; }
    void SetColorGradient(Gradient gradient) { _gradient = std::move(gradient); }
    Color StartColor() const { return _gradient.Evaluate(0.f); }
    void SetColors(Color start, Color end) { _gradient = Gradient::Between(start, end); }

    /// How finely the outside of a bend and the two ends are rounded; 0 leaves them sharp.
    int CornerVertices() const { return _cornerVertices; }
    void SetCornerVertices(int count) { _cornerVertices = count; }
    int CapVertices() const { return _capVertices; }
    void SetCapVertices(int count) { _capVertices = count; }
    void SetAlignment(StripAlignment alignment) { _alignment = alignment; }
    void SetTextureMode(StripTextureMode mode) { _textureMode = mode; }

    Bounds WorldBounds() const final;
    void Submit(DrawList& draws, const Camera& camera) final;
    /// The strip as it stands now, for drawing outside a camera's pass: it lies in its node's plane whatever its
    /// alignment. Null with fewer than two points.
    const Ref<Mesh>& BakeFlatMesh();

protected:
    /// Adds the points in world space, from the strip's start to its end.
    virtual void CollectPoints(std::vector<Vector3>& points) const = 0;
    /// A count that changes whenever what `CollectPoints` adds may have; none for points that change by themselves.
    /// While it stays, the world box is kept rather than worked out from the points again.
    virtual std::optional<std::uint64_t> PointsRevision() const { return std::nullopt; }

private:
    /// A point of the strip, with the way across it before and after the bend.
    struct Joint {
        Vector3 position;
        Vector3 facing;
        Vector3 sideIn;
        Vector3 sideOut;
        float halfWidth;
        Color32 color;
        float u;
    };

    float WidthAt(float along) const { return _widthMultiplier * _widthCurve.Evaluate(along); }
    void RefreshPoints() const;
    /// Without a camera, it is laid flat.
    void BuildMesh(const Camera* camera);
    Joint JointAt(std::size_t index, float distance, float length, const Camera* camera) const;
    void AddBend(const Joint& joint);
    void AddCap(const Joint& joint, bool atStart);
    void AddRung(const Joint& joint, Vector3 toLeft, Vector3 toRight, float halfSpan = 0.5f);

    float _widthMultiplier = 1.f;
    AnimationCurve _widthCurve = AnimationCurve::Constant(1.f);
    Gradient _gradient;
    int _cornerVertices = 0;
    int _capVertices = 0;
    StripAlignment _alignment = StripAlignment::FaceCamera;
    StripTextureMode _textureMode = StripTextureMode::Stretch;
    mutable std::vector<Vector3> _path;
    mutable Bounds _keptBounds{};
    mutable std::optional<std::uint64_t> _keptRevision;
    std::vector<MeshVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    Ref<Mesh> _mesh;
};

} // namespace Corvel
