/*
 * Holds what the minimap shows and how its camera looks at it: renderers sorted by kind, enemies
 * with their colours, and an orthographic view. Other code registers objects and asks for a
 * redraw; the MinimapRenderer on the same node does the drawing, at once, on the next frame or in
 * a batch. The icon controller reads the same matrices to place its markers.
 */
#include "gameplay/hud/minimap/MinimapController.h"

#include "core/services/ServiceController.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Scalar.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "gameplay/hud/minimap/MinimapRenderer.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/geometry/MainCameraVisibilityUtils.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float MinimalPadding = 15.f;
constexpr float MinimalPaddingOrthographic = 3.75f;
constexpr float ZoneDeferFrustumPadding = 10.f;
constexpr float NearClip = 0.3f;
constexpr float FarClip = 1000.f;
constexpr float ShortestUpSquared = 1e-4f;

} // namespace

Ref<MinimapController> MinimapController::Build(Node& parent) {
    Draft root(parent, "Minimap");
    auto& controller = root->Add<MinimapController>();
    controller._minimapRenderer = root->Add<MinimapRenderer>(controller);
    // The renderer starts switched off and waits for Enable.
    controller.Disable();
    return root.Wake(controller);
}

std::size_t MinimapController::IndexOf(MinimapRendererObject type) {
    // A negative enum value turns into a huge unsigned one, so the single test below catches both
    // ends of the range.
    const auto index = static_cast<std::size_t>(type);
    if (index >= TypeCount) {
        throw std::out_of_range("type");
    }
    return index;
}

void MinimapController::AddRenderer(const Handle<Renderer>& renderer, MinimapRendererObject type) {
    Renderers& list = _renderers[IndexOf(type)];
    // A renderer is listed once per kind, so adding it again changes nothing and one removal is
    // enough.
    if (std::find(list.begin(), list.end(), renderer) == list.end()) {
        list.push_back(renderer);
    }
}

void MinimapController::RemoveRenderer(const Handle<Renderer>& renderer, MinimapRendererObject type) {
    std::erase(_renderers[IndexOf(type)], renderer);
}

// Compares actors by address. The pointer returned holds only until the list next changes.
MinimapController::Enemy* MinimapController::FindEnemy(const Node& actor) {
    const auto found = std::ranges::find_if(_enemies, [&](const Enemy& enemy) { return enemy.Actor == &actor; });
    return found == _enemies.end() ? nullptr : &*found;
}

void MinimapController::AddEnemy(Node& actor, Color color) {
    // A second add keeps the first colour; a new colour has to go through TryUpdateEnemy, which in
    // turn ignores unknown actors.
    if (!FindEnemy(actor)) {
        _enemies.push_back({actor, color});
    }
}

void MinimapController::TryUpdateEnemy(Node& actor, Color color) {
    if (Enemy* enemy = FindEnemy(actor)) {
        enemy->Color = color;
    }
}

void MinimapController::RemoveEnemy(Node& actor) {
    // Entries whose actor no longer exists are dropped along the way, so they do not pile up.
    std::erase_if(_enemies, [&](const Enemy& enemy) { return !enemy.Actor || enemy.Actor == &actor; });
}

float MinimapController::AdjustCameraToLevel(float padding) {
    const auto arena = ServiceController::TryGet<PlaygroundView>();
    if (!arena || !arena->GetMeshRenderer()->GetMesh()) {
        // Without an arena mesh the camera stays where it was and no event is raised; 0 tells the
        // caller so.
        return 0.f;
    }
    const Bounds bounds = arena->GetMeshRenderer()->WorldBounds();
    // The view is square, so the longer half side decides. Extents of 60 by 40 with a padding of
    // 10 give 15 + 60 = 75.
    const float size = std::max(padding, MinimalPadding) + std::max(bounds.Extents().x, bounds.Extents().y);
    SetPosition({bounds.Center().x, bounds.Center().y, CameraZ}, size);
    OnOrthographicSizeChanged.Raise(size);
    return size;
}

void MinimapController::SetPosition(Vector3 position, float orthographicSize) {
    _position = position;
    _orthographicSize = orthographicSize;
}

void MinimapController::SetViewUp(Vector3 up) {
    // A vector shorter than 0.01 has no usable direction, and normalizing zero would give NaN, so
    // the default up is taken.
    _viewUp = glm::dot(up, up) > ShortestUpSquared ? glm::normalize(up) : Axis::Up;
}

float MinimapController::ViewRollDegrees() const {
    // Counted anticlockwise from up: an up of (0, 1) gives 0 and one of (-1, 0) gives 90.
    return std::atan2(-_viewUp.x, _viewUp.y) * Math::Rad2Deg;
}

Matrix4 MinimapController::ViewMatrix(Vector3 up) const {
    // The view matrix is the inverse of the camera's pose, with a scale of 1 so that distances are
    // kept.
    return glm::inverse(Compose(_position, LookRotation(Axis::Forward, up), Vector3(1.f)));
}

MinimapController::CameraMatrices MinimapController::GetCameraMatrices() const {
    // Half the side of the visible square: a size of 75 shows 78.75 to each side of the centre.
    const float reach = _orthographicSize + MinimalPaddingOrthographic;
    return {ViewMatrix(_viewUp), glm::orthoLH_NO(-reach, reach, -reach, reach, NearClip, FarClip)};
}

void MinimapController::Enable() const {
    _minimapRenderer->SetEnabled(true);
}

void MinimapController::Disable() const {
    _minimapRenderer->SetEnabled(false);
}

void MinimapController::RenderMinimapOnNextFrame(MinimapUpdatePriority priority) const {
    if (priority == MinimapUpdatePriority::Batched) {
        _minimapRenderer->RequestBatchedRender();
    } else {
        _minimapRenderer->IssueRenderCommandOnNextFrame();
    }
}

void MinimapController::RenderMinimapForZone(const Bounds& zoneBounds) const {
    // A zone that the main camera sees, or nearly sees, is redrawn on the next frame; changes
    // elsewhere can wait for a batch.
    const bool isInView = MainCameraVisibilityUtils::IsVisible(zoneBounds, ZoneDeferFrustumPadding);
    RenderMinimapOnNextFrame(isInView ? MinimapUpdatePriority::NextFrame : MinimapUpdatePriority::Batched);
}

void MinimapController::RenderMinimapImmediate() const {
    _minimapRenderer->RenderImmediate();
}

} // namespace Corvel
