#include "gameplay/territory/arena/IslandView.h"

#include "core/camera/MainCameraController.h"
#include "core/services/ServiceController.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "gameplay/GroundRendering.h"
#include "gameplay/territory/geometry/MeshUtils.h"
#include "gameplay/territory/geometry/VandorClipper.h"

#include <algorithm>
#include <array>
#include <optional>

namespace Corvel {

namespace {

constexpr float DefaultShadowHeight = 0.7f;
constexpr float CliffFootDepth = 2.2f;
constexpr float CliffFootShade = 0.93f;
/// How much lighter the cliff is where it faces left, and darker where it faces right.
constexpr float CliffSideLight = 0.03f;
constexpr float ShallowsWidth = 1.2f;
constexpr Color ShallowsColor = Colors::White.WithAlpha(0.26f);
/// How far past the picture's edges, in parts of its size, the land must reach to hide the sea.
constexpr float ViewMargin = 0.02f;
/// How far the sea drawn around the land reaches past the land's bounds: well beyond the picture of a camera that
/// follows a player on the land, however it zooms.
constexpr float SeaReach = 200.f;
constexpr PropertyId OnArenaPlane = "_OnArenaPlane";

using ViewCorners = std::array<Vector2, 4>;

/// Where the picture's corners, a little beyond its edges, meet the land's top, in the land's own space; none when a
/// ray runs level with it.
std::optional<ViewCorners> ViewCornersOnLand(const Camera& camera, const Matrix4& toLand) {
    constexpr ViewCorners Viewport{Vector2{-ViewMargin, -ViewMargin}, Vector2{1.f + ViewMargin, -ViewMargin},
                                   Vector2{1.f + ViewMargin, 1.f + ViewMargin}, Vector2{-ViewMargin, 1.f + ViewMargin}};
    ViewCorners corners{};
    for (std::size_t index = 0; index < corners.size(); ++index) {
        const CameraRay ray = camera.ViewportPointToRay(Viewport[index]);
        const Vector3 origin = toLand * Vector4(ray.origin, 1.f);
        const Vector3 direction = toLand * Vector4(ray.direction, 0.f);
        if (std::abs(direction.z) < 1e-6f) {
            return std::nullopt;
        }
        const Vector3 onTop = origin - direction * (origin.z / direction.z);
        corners[index] = {onTop.x, onTop.y};
    }
    return corners;
}

/// Whether the outline has a point inside the quad or an edge across one of its sides.
bool RunsInto(PointSpan outline, const ViewCorners& quad) {
    for (std::size_t index = 0; index < outline.size(); ++index) {
        const Vector2 from = outline[index];
        const Vector2 to = outline[(index + 1) % outline.size()];
        if (PolygonContains(quad, from)) {
            return true;
        }
        for (std::size_t side = 0; side < quad.size(); ++side) {
            if (SegmentsProperlyCross(from, to, quad[side], quad[(side + 1) % quad.size()])) {
                return true;
            }
        }
    }
    return false;
}

/// `outer` with `hole` cut out of it, as one outline that touches itself along a bridge: from the hole's rightmost
/// point straight right to the nearest side of `outer`. Both run through their own points, so that the hole's edge is
/// the very edge of what is drawn inside it, and the two share every sample along it. Empty if no side of `outer`
/// lies to the right of the hole.
std::vector<Vector2> OutlineAroundHole(PointSpan outer, PointSpan hole) {
    const auto rightmost = std::ranges::max_element(hole, {}, [](Vector2 point) { return point.x; });
    const Vector2 from = *rightmost;
    std::optional<std::size_t> nearestSide;
    Vector2 landing{};
    for (std::size_t index = 0; index < outer.size(); ++index) {
        const Vector2 a = outer[index];
        const Vector2 b = outer[(index + 1) % outer.size()];
        if ((a.y > from.y) == (b.y > from.y)) {
            continue;
        }
        const float x = a.x + (from.y - a.y) / (b.y - a.y) * (b.x - a.x);
        if (x >= from.x && (!nearestSide || x < landing.x)) {
            nearestSide = index;
            landing = {x, from.y};
        }
    }
    if (!nearestSide) {
        return {};
    }
    std::vector<Vector2> around;
    around.reserve(outer.size() + hole.size() + 3);
    for (std::size_t step = 1; step <= outer.size(); ++step) {
        around.push_back(outer[(*nearestSide + step) % outer.size()]);
    }
    around.push_back(landing);
    // The hole runs the other way round from the outline around it.
    const bool isReversed = (PolygonSignedArea(outer) > 0.0) == (PolygonSignedArea(hole) > 0.0);
    const std::size_t count = hole.size();
    const auto start = static_cast<std::size_t>(rightmost - hole.begin());
    for (std::size_t step = 0; step <= count; ++step) {
        around.push_back(hole[isReversed ? (start + count - step % count) % count : (start + step) % count]);
    }
    around.push_back(landing);
    return around;
}

/// The flat mesh of `outer` less `hole`, or none.
Ref<Mesh> CreateMeshAroundHole(PointSpan outer, PointSpan hole) {
    const std::vector<Vector2> around = OutlineAroundHole(outer, hole);
    return around.empty() ? nullptr : MeshUtils::CreatePolygonMesh(around);
}

Handle<MeshRenderer> AddLayer(Node& parent, std::string name, std::string_view shader, int queue) {
    auto& renderer = parent.CreateChild(std::move(name)).Add<MeshRenderer>();
    renderer.SetMaterial(Material::Create(shader));
    renderer.GetMaterial()->SetQueue(queue);
    return renderer;
}

Color32 Gray(float level) {
    return Color{level, level, level};
}

/// A wall along the outline, from z = 0 down to z = 1.
Ref<Mesh> CreateCliffMesh(PointSpan outline) {
    const auto count = static_cast<std::uint32_t>(outline.size());
    const float winding = PolygonSignedArea(outline) > 0.0 ? 1.f : -1.f;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t next = (i + 1) % count;
        const float facingRight = winding * Normalized(outline[next] - outline[(i + count - 1) % count]).y;
        const float light = 1.f - CliffSideLight * (1.f + facingRight);
        vertices.push_back({.position = ToVector3(outline[i], 0.f), .color = Gray(light)});
        vertices.push_back({.position = ToVector3(outline[i], 1.f), .color = Gray(light * CliffFootShade)});
        indices.insert(indices.end(), {2 * i, 2 * i + 1, 2 * next + 1, 2 * i, 2 * next + 1, 2 * next});
    }
    const auto mesh = MakeRef<Mesh>("Cliff");
    mesh->Set(vertices, indices);
    return mesh;
}

} // namespace

Ref<IslandView> IslandView::Build(Node& parent) {
    Draft root(parent, "Island");
    auto& island = root->Add<IslandView>();
    island._land = AddLayer(root, "Land", "land", GroundQueue::Land);
    island._landDepth = AddLayer(root, "LandDepth", "land", GroundQueue::Land);
    island._landDepth->GetMaterial()->SetInt(ShaderProperty::ColorMask, 0);
    island._landDepth->SetRenderingSuspended(true);
    island._cliff = AddLayer(root, "Cliff", "unlit", GroundQueue::Cliff);
    island._shallows = AddLayer(root, "Shallows", "unlit", GroundQueue::Shallows);
    // Takes the background's sea, its material and values, whenever it is drawn.
    island._sea = root->CreateChild("Sea").Add<MeshRenderer>();
    island._sea->SetRenderingSuspended(true);

    Material& shallows = *island._shallows->GetMaterial();
    shallows.SetMainColor(ShallowsColor);
    shallows.SetBlend(BlendMode::Alpha);
    shallows.SetDepth(CompareFunction::LessEqual, /*write=*/false);
    island.SetHeights(GroundDepth::Land, DefaultShadowHeight);
    return root.Wake(island);
}

void IslandView::Show(PointSpan outline) {
    _outline.assign(outline.begin(), outline.end());
    std::vector<Vector2> shallows;
    VandorClipper::InflatePathNonAlloc(outline, ShallowsWidth, shallows, JoinType::Round);
    _land->SetMesh(MeshUtils::CreatePolygonMesh(outline));
    _landDepth->SetMesh(_land->GetMesh());
    _cliff->SetMesh(CreateCliffMesh(outline));
    _shallowsWhole = MeshUtils::CreatePolygonMesh(shallows);
    _shallowsAround = nullptr;
    _seaReach = Rect::Around(outline).Expanded(SeaReach);
    const Vector2 reach[] = {
        _seaReach.Min(), {_seaReach.XMax(), _seaReach.y}, _seaReach.Max(), {_seaReach.x, _seaReach.YMax()}};
    _sea->SetMesh(outline.size() < 3 ? nullptr : CreateMeshAroundHole(reach, outline));
    if (outline.size() >= 3 && shallows.size() >= 3) {
        _shallowsAround = CreateMeshAroundHole(shallows, outline);
    }
    _shallows->SetMesh(_shallowsWhole);
}

void IslandView::SetHeights(float landHeight, float shadowHeight) {
    const float waterHeight = shadowHeight + CliffFootDepth;
    _land->Owner().SetLocalPosition({0.f, 0.f, landHeight});
    _landDepth->Owner().SetLocalPosition({0.f, 0.f, landHeight});
    _sea->Owner().SetLocalPosition({0.f, 0.f, landHeight});
    _cliff->Owner().SetLocalPosition({0.f, 0.f, landHeight});
    _cliff->Owner().SetLocalScale({1.f, 1.f, waterHeight - landHeight});
    _shallows->Owner().SetLocalPosition({0.f, 0.f, waterHeight});
}

float IslandView::WaterHeight() const {
    return _shallows->Owner().LocalPosition().z;
}

void IslandView::SetLandColor(Color color) {
    _land->GetMaterial()->SetMainColor(color);
}

void IslandView::SetCliffColor(Color color) {
    _cliff->GetMaterial()->SetMainColor(color);
}

void IslandView::SetLandCovered(bool covered) {
    if (std::exchange(_isLandCovered, covered) == covered) {
        return;
    }
    // The land itself is left as it is, for the minimap that draws it.
    _land->SetRenderingSuspended(covered);
    _landDepth->SetRenderingSuspended(!covered);
}

bool IslandView::IsLandDrawnFor(const Camera& camera) const {
    return _outline.size() >= 3 && _land && _land->IsActiveAndEnabled() &&
           (!_land->IsRenderingSuspended() || _isLandCovered) && camera.SeesLayer(_land->Owner().Layer());
}

bool IslandView::FillsView(const Camera& camera) const {
    if (!IsLandDrawnFor(camera)) {
        return false;
    }
    const std::optional<ViewCorners> corners = ViewCornersOnLand(camera, glm::inverse(_land->Owner().WorldMatrix()));
    if (!corners ||
        !std::ranges::all_of(*corners, [this](Vector2 corner) { return PolygonContains(_outline, corner); })) {
        return false;
    }
    // With every corner on the land, the picture is all land unless the coast runs through it.
    return !RunsInto(_outline, *corners);
}

bool IslandView::SeaHoldsView(const Camera& camera) const {
    if (!IsLandDrawnFor(camera) || !_sea->GetMesh() || !camera.SeesLayer(_sea->Owner().Layer())) {
        return false;
    }
    const std::optional<ViewCorners> corners = ViewCornersOnLand(camera, glm::inverse(_sea->Owner().WorldMatrix()));
    return corners && std::ranges::all_of(*corners, [this](Vector2 corner) { return _seaReach.Contains(corner); });
}

void IslandView::OnEnable() {
    if (const auto cameras = ServiceController::TryGet<MainCameraController>()) {
        if (const Handle<Camera> camera = cameras->GetCamera()) {
            camera->BeforeRender.Subscribe(this, &IslandView::HideSeaWhereCovered);
        }
    }
}

void IslandView::OnDisable() {
    if (const auto cameras = ServiceController::TryGet<MainCameraController>()) {
        if (const Handle<Camera> camera = cameras->GetCamera()) {
            camera->BeforeRender.Unsubscribe(this, &IslandView::HideSeaWhereCovered);
        }
        cameras->SetBackgroundCovered(false);
    }
    _sea->SetRenderingSuspended(true);
    _shallows->SetMesh(_shallowsWhole);
}

void IslandView::HideSeaWhereCovered() {
    const auto cameras = ServiceController::TryGet<MainCameraController>();
    const Handle<Camera> camera = cameras ? cameras->GetCamera() : Handle<Camera>();
    if (!camera) {
        return;
    }
    // Under the land, the shallows are hidden by its top or its cliff wherever it is drawn.
    const bool isLandDrawn = IsLandDrawnFor(*camera) && _cliff->IsActiveAndEnabled() && !_cliff->IsRenderingSuspended();
    _shallows->SetMesh(isLandDrawn && _shallowsAround ? _shallowsAround : _shallowsWhole);
    const bool fills = FillsView(*camera);
    const Handle<Renderer> shown = fills ? Handle<Renderer>() : cameras->ShownSea();
    const bool drawsSeaAround = shown && SeaHoldsView(*camera);
    cameras->SetBackgroundCovered(fills || drawsSeaAround);
    _sea->SetRenderingSuspended(!drawsSeaAround);
    if (drawsSeaAround) {
        _sea->SetMaterial(shown->GetMaterial());
        _sea->Properties() = shown->Properties();
        _sea->Properties().SetFloat(OnArenaPlane, 1.f);
    }
}

} // namespace Corvel
