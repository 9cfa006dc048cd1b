/*
 * Turns an outline into a mesh of land, wall and shallows, with paint up to a level that matches
 * the filled share of the area. SetOutline does the costly work once: it widens the outline for
 * the shallows, looks for the stand point and sums up the area by rows. All of that stays in the
 * outline's units, and Fit converts it to the current rectangle. BuildMesh then draws the layers
 * and gives the land's vertices their depth below the paint's surface.
 */
#include "meta/levelend/country/IslandGraphic.h"

#include "engine/render/Material.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "ui/kit/Theme.h"

namespace Corvel {

namespace {

constexpr int Rows = 64;
constexpr int StandSamples = 20;
/// How much room to stand is given up for each unit nearer to the middle.
constexpr float MiddlePull = 0.2f;
constexpr float ShallowsShare = 0.022f;
constexpr Color ShallowsColor = Colors::White.WithAlpha(0.24f);
constexpr float SideBrightness = 0.76f;

// Canvas units.
constexpr float SlabHeight = 30.f;
constexpr float ShadowDepth = 7.f;
constexpr float RippleHeight = 9.f;

// Adds the x of edges that go up and subtracts the x of those that go down, so bays and separate
// arms come out right. In a counter-clockwise square from 0 to 10 the right edge adds 10 and the
// left one takes off 0. A clockwise outline would give negative widths.
float WidthAt(PointSpan outline, float y) {
    float width = 0.f;
    Vector2 from = outline.back();
    for (const Vector2 to : outline) {
        // Counts a corner shared by two edges once, and skips level edges, which would divide by
        // zero below.
        if ((from.y < y) != (to.y < y)) {
            const float x = from.x + (y - from.y) * (to.x - from.x) / (to.y - from.y);
            width += to.y > from.y ? x : -x;
        }
        from = to;
    }
    return width;
}

// Tries a grid of 20 by 20 points and weighs the distance to the coast against that to the middle.
// A room of 50 at 100 from the middle scores 30 and beats a room of 40 at 60, which scores 28. If
// no point lies on land, the centre of the extent stays.
Vector2 FindStandPoint(const LandShape& land) {
    const Rect& extent = land.Extent();
    Vector2 best = extent.Center();
    float bestScore = std::numeric_limits<float>::lowest();
    for (int sample = 0; sample < StandSamples * StandSamples; ++sample) {
        const Vector2 cell(sample % StandSamples, sample / StandSamples);
        const Vector2 point = extent.Min() + extent.Size() * cell / static_cast<float>(StandSamples);
        if (!PolygonContains(land.Outline(), point)) {
            continue;
        }
        const float room = glm::distance(NearestOnOutline(land.Outline(), point)->Point, point);
        if (const float score = room - MiddlePull * glm::distance(point, extent.Center()); score > bestScore) {
            bestScore = score;
            best = point;
        }
    }
    return best;
}

} // namespace

IslandGraphic::IslandGraphic() {
    SetMaterial(Material::Create("island-fill"));
}

void IslandGraphic::SetOutline(std::vector<Vector2> outline) {
    _land = LandShape(std::move(outline));
    const Rect& extent = _land.Extent();
    std::vector<Vector2> shallows;
    PlaygroundView::Inflate(_land.Outline(), shallows, ShallowsShare * std::max(extent.width, extent.height));
    _shallows = LandShape(std::move(shallows));
    _standPoint = FindStandPoint(_land);

    // Running sums with a leading zero, 65 entries for 64 rows. They are sums of widths, not true
    // areas, which is enough because PaintLevel uses only their ratios.
    _areaBelow = {0.f};
    for (int row = 0; row < Rows; ++row) {
        const float y = extent.y + extent.height * (static_cast<float>(row) + 0.5f) / Rows;
        _areaBelow.push_back(_areaBelow.back() + WidthAt(_land.Outline(), y));
    }
    SetMeshDirty();
}

void IslandGraphic::SetPaint(Color paint) {
    GetMaterial()->SetColor("_PaintColor", paint);
}

float IslandGraphic::FitScale(Vector2 size) const {
    const Rect& extent = _shallows.Extent();
    // The slab's height is in canvas units and doesn't scale, so it is set aside before the
    // division.
    return std::min(size.x / extent.width, (size.y - SlabHeight) / extent.height);
}

LandPlacement IslandGraphic::Fit() const {
    const Rect& extent = _shallows.Extent();
    if (extent.IsEmpty()) {
        return {};
    }
    const float scale = FitScale(GetRect().Size());
    // Raised by half the slab, so that the face and the wall below it are centred as one.
    return {scale, GetRect().Center() + Vector2(0.f, SlabHeight / 2.f) - extent.Center() * scale};
}

float IslandGraphic::LandHeightIn(Vector2 size) const {
    const Rect& extent = _shallows.Extent();
    return extent.IsEmpty() ? 0.f : extent.height * FitScale(size) + SlabHeight;
}

float IslandGraphic::PaintLevel() const {
    const float area = _fill * _areaBelow.back();
    // The first and last entries are left out of the search, so both neighbours exist even at a
    // fill of 0 or 1. For a square filled to 0.5 it finds entry 32, the row becomes 31 + 1 = 32 of
    // 64, and the level is halfway up.
    const auto above = std::lower_bound(_areaBelow.begin() + 1, _areaBelow.end() - 1, area);
    const float row = static_cast<float>(above - _areaBelow.begin() - 1) + Math::InverseLerp(above[-1], *above, area);
    return _land.Extent().y + _land.Extent().height * row / Rows;
}

void IslandGraphic::BuildMesh(CanvasMesh& mesh) {
    // No outline has been set yet, and PaintLevel would read the back of an empty table.
    if (_areaBelow.empty()) {
        return;
    }
    const LandPlacement placement = Fit();
    // Layers go in from back to front: shallows, shadow, foot and wall, then the face over them.
    _shallows.AddFill(mesh, placement.Lowered(SlabHeight), ShallowsColor);
    if (_shadowColor.a > 0.f) {
        _land.AddFill(mesh, placement.Lowered(SlabHeight + ShadowDepth), _shadowColor);
    }
    const float surface = PaintSurface(placement);
    // The foot gives the wall its soft lower edge.
    const int wall = mesh.VertexCount();
    _land.AddFill(mesh, placement.Lowered(SlabHeight), Kit::Tones::Land.shade);
    _land.AddSide(mesh, placement, SlabHeight, Kit::Tones::Land.shade);
    // Has to run before the face is added, since it covers everything from its first vertex to the
    // end of the mesh.
    Paint(mesh, wall, surface, SideBrightness);
    const int face = mesh.VertexCount();
    _land.AddFill(mesh, placement, Kit::Tones::Land.face);
    Paint(mesh, face, surface, 1.f);
}

float IslandGraphic::PaintSurface(const LandPlacement& placement) const {
    // A full island's surface lies above its coast, so that no trough bares it.
    return placement.Apply({0.f, PaintLevel()}).y + (_fill >= 1.f ? SlabHeight : 0.f);
}

void IslandGraphic::Paint(CanvasMesh& mesh, int first, float surface, float brightness) const {
    if (_fill <= 0.f) {
        return;
    }
    // One level across face and wall, as in a glass, so that the paint's edge runs on from the face down the wall.
    for (CanvasVertex& vertex : mesh.Vertices().subspan(first)) {
        // The second value is the depth: with the surface at 100, a vertex at 70 gets 30, and one
        // above the surface gets a negative number.
        vertex.extra = {vertex.position.x, surface - vertex.position.y, brightness, RippleHeight};
    }
}

} // namespace Corvel
