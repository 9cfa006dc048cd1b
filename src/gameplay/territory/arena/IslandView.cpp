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
    island._cliff = AddLayer(root, "Cliff", "unlit", GroundQueue::Cliff);
    island._shallows = AddLayer(root, "Shallows", "unlit", GroundQueue::Shallows);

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
    _cliff->SetMesh(CreateCliffMesh(outline));
    _shallows->SetMesh(MeshUtils::CreatePolygonMesh(shallows));
}

void IslandView::SetHeights(float landHeight, float shadowHeight) {
    const float waterHeight = shadowHeight + CliffFootDepth;
    _land->Owner().SetLocalPosition({0.f, 0.f, landHeight});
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

bool IslandView::FillsView(const Camera& camera) const {
    if (_outline.size() < 3 || !_land || !_land->IsActiveAndEnabled() || _land->IsRenderingSuspended() ||
        !camera.SeesLayer(_land->Owner().Layer())) {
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
}

void IslandView::HideSeaWhereCovered() {
    const auto cameras = ServiceController::TryGet<MainCameraController>();
    if (const Handle<Camera> camera = cameras ? cameras->GetCamera() : Handle<Camera>()) {
        cameras->SetBackgroundCovered(FillsView(*camera));
    }
}

} // namespace Corvel
