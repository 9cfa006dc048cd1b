#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Polygon.h"
#include "gameplay/vfx/zones/SmoothZoneBorderMeshBuilder.h"

namespace Corvel {

class Material;
class MeshRenderer;
class Texture;
class ZoneOverlayView;

/// A strip along a zone's outline. It is built two frames after the last request, so that a burst of changes to the
/// zone costs one build.
class ZoneEdgeView : public AsyncBehaviour {
public:
    /// Copies the points. Fewer than three leave the strip empty.
    void Build(PointSpan points, const Bounds& bounds);
    void Rebuild();
    /// Empties the strip now, and drops a build that is waiting.
    void ForceClear();
    void ResetForReuse();

    void SetColor(Color color);
    void SetInflation(float inflate);
    void SetRenderQueue(int renderQueue, int materialIndex = 0);
    void SetRendererEnabled(bool enabled);

    void ShowMultiplierOverlay(Vector2 origin, const Ref<Texture>& texture);
    void SetMultiplierOverlayWave(float radius, float alpha);
    void HideMultiplierOverlay();

protected:
    using Vertices = std::vector<SmoothZoneBorderMeshBuilder::Vertex>;

    /// `height` is the z of the edge that is not the outline.
    explicit ZoneEdgeView(float height) : _height(height) {}

    /// For a template: adds the renderer and the overlay. The material becomes this view's own.
    void BuildParts(std::string meshName, Ref<Material> material);
    Material& OwnMaterial() const;

private:
    virtual void ComputeVertices(PointSpan points, float height, Vertices& vertices) const = 0;

    Task<> DelayedBuildAsync(CancellationToken token);
    void BuildMesh();

    float _height;
    Handle<MeshRenderer> _meshRenderer;
    Handle<ZoneOverlayView> _multiplierOverlay;
    std::vector<Vector2> _points;
    Bounds _lastBounds;
    Vertices _vertices;
    std::vector<std::uint32_t> _indices;
};

} // namespace Corvel
