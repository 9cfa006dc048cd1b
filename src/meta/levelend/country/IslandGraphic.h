#pragma once

#include "engine/canvas/Graphic.h"
#include "meta/world/map/LandShape.h"

namespace Corvel {

/// An outline as a slab of land in shallow water, filled with rippling paint from the bottom up.
class IslandGraphic final : public Graphic {
public:
    IslandGraphic();

    /// Counter-clockwise, in arena units. It is fitted to the rectangle.
    void SetOutline(std::vector<Vector2> outline);
    void SetPaint(Color paint);
    /// Of the rim around its foot.
    /// Of the slab on the water. There is none until it is set.
    void SetShadowColor(Color color) { SetMeshValue(_shadowColor, color); }
    /// The share of the area that is painted.
    float Fill() const { return _fill; }
    void SetFill(float fill) { SetMeshValue(_fill, Math::Clamp01(fill)); }

    /// Well inland and near the middle, in this node's space.
    Vector2 StandPoint() const { return Fit().Apply(_standPoint); }
    /// How tall the land with its slab would stand in a rectangle of that size; 0 without an outline.
    float LandHeightIn(Vector2 size) const;

private:
    void BuildMesh(CanvasMesh& mesh) override;
    /// Covers the vertices from the first on with paint below the surface, a height in canvas units.
    void Paint(CanvasMesh& mesh, int first, float surface, float brightness) const;
    LandPlacement Fit() const;
    float FitScale(Vector2 size) const;
    float PaintSurface(const LandPlacement& placement) const;
    /// The height, in arena units, below which the painted share lies.
    float PaintLevel() const;

    LandShape _land;
    LandShape _shallows;
    /// The area below each of evenly spaced heights, from the bottom edge to the top one.
    std::vector<float> _areaBelow;
    Vector2 _standPoint{0.f};
    Color _shadowColor = Colors::Clear;
    float _fill = 0.f;
};

} // namespace Corvel
