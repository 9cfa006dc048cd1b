/*
 * Keeps the enabled cameras in drawing order and does the geometry between world, viewport and
 * screen. Enabling a camera adds it to a shared list sorted by depth, and disabling it takes it
 * out. The conversions rest on `ViewSizeAt` and the node's position and rotation; the screen
 * versions only scale by `PixelSize` and pass on to the viewport ones. The frustum is kept and
 * rebuilt only when something it depends on has changed.
 */
#include "engine/render/Camera.h"

#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include <algorithm>
#include <utility>

namespace Corvel {
namespace {

// Borrowed pointers: `OnDisable` must take a camera out before it is destroyed.
std::vector<Camera*> active;

void SortByDepth() {
    // The instance id settles equal depths, since this sort alone would not keep their order.
    std::ranges::sort(active, {},
                      [](const Camera* camera) { return std::pair(camera->Depth(), camera->InstanceId()); });
}

} // namespace

Vector3 CameraRay::PointAtZ(float z) const {
    // From z = -10 with a direction z of 0.5, the plane at 0 lies 20 along the ray. A plane behind
    // the origin gives a negative distance, and so a point behind it.
    return direction.z == 0.f ? origin : PointAt((z - origin.z) / direction.z);
}

const std::vector<Camera*>& Camera::All() {
    return active;
}

Handle<Camera> Camera::Main() {
    const auto found =
        std::ranges::find_if(active, [](const Camera* camera) { return camera->Owner().Tag() == "MainCamera"; });
    return found == active.end() ? nullptr : *found;
}

void Camera::SetClipPlanes(float nearClip, float farClip) {
    _nearClip = nearClip;
    _farClip = farClip;
}

void Camera::SetDepth(float depth) {
    _depth = depth;
    SortByDepth();
}

void Camera::AddCommandList(Ref<CommandList> list) {
    _commandLists.push_back(std::move(list));
}

void Camera::RemoveCommandList(const Ref<CommandList>& list) {
    // Takes out every entry of this list, even if it was added more than once.
    std::erase(_commandLists, list);
}

Vector2 Camera::PixelSize() const {
    return _target ? _target->Size() : Screen::Size();
}

float Camera::Aspect() const {
    return PixelSize().x / PixelSize().y;
}

Vector2 Camera::ViewSizeAt(float distance) const {
    // At 60 degrees and a distance of 10, half the height is 10 × tan 30°, about 5.77. An
    // orthographic camera sees the same size at every distance.
    const float halfHeight = _orthographic ? _orthographicSize : distance * std::tan(glm::radians(_fieldOfView) / 2.f);
    return Vector2(Aspect(), 1.f) * (2.f * halfHeight);
}

// The node's scale is left out: it would change the units that the camera measures in.
Matrix4 Camera::ViewMatrix() const {
    // The matrix first moves the world by minus the camera's position, then undoes its rotation.
    return glm::translate(glm::mat4_cast(glm::inverse(Owner().Rotation())), -Owner().Position());
}

Matrix4 Camera::ProjectionMatrix() const {
    if (!_orthographic) {
        // Left-handed, because the camera looks along +z, with depth from -1 to 1.
        return glm::perspectiveLH_NO(glm::radians(_fieldOfView), Aspect(), _nearClip, _farClip);
    }
    const Vector2 half = ViewSizeAt(0.f) / 2.f;
    return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, _nearClip, _farClip);
}

const Frustum& Camera::GetFrustum() const {
    if (_frustumIsCurrent) {
        return _frustum;
    }
    // Many ask in a frame, and the camera moves once at most.
    const FrustumInputs inputs{.transformVersion = Owner().TransformVersion(),
                               .orthographic = _orthographic,
                               .orthographicSize = _orthographicSize,
                               .fieldOfView = _fieldOfView,
                               .nearClip = _nearClip,
                               .farClip = _farClip,
                               .aspect = Aspect()};
    // The exchange stores the new inputs and hands back the old ones to compare. The aspect is
    // among them, so a resized target also rebuilds the frustum.
    if (std::exchange(_frustumInputs, inputs) != inputs) {
        _frustum = Frustum(ProjectionMatrix() * ViewMatrix());
    }
    return _frustum;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 local(ViewMatrix() * Vector4(world, 1.f));
    const Vector2 size = ViewSizeAt(local.z);
    // In perspective the view has no size at distance 0, so such a point gets 0, 0 rather than a
    // division by zero. A negative z tells that the point is behind the camera.
    return {size.y == 0.f ? Vector2(0.f) : Vector2(local) / size + 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Vector3 local((Vector2(viewport) - 0.5f) * ViewSizeAt(viewport.z), viewport.z);
    return Owner().Position() + Owner().Rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return WorldToViewportPoint(world) * Vector3(PixelSize(), 1.f);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(screen / Vector3(PixelSize(), 1.f));
}

CameraRay Camera::ViewportPointToRay(Vector2 viewport) const {
    // The offset from the centre at distance 1 gives the slope of a perspective ray; orthographic
    // rays all run parallel. Both start on the near plane.
    const Vector2 spread = _orthographic ? Vector2(0.f) : (viewport - 0.5f) * ViewSizeAt(1.f);
    return {ViewportToWorldPoint({viewport, _nearClip}), Owner().Rotation() * glm::normalize(Vector3(spread, 1.f))};
}

CameraRay Camera::ScreenPointToRay(Vector2 screen) const {
    return ViewportPointToRay(screen / PixelSize());
}

void Camera::Render() {
    Rendering::DrawCamera(*this);
}

void Camera::OnEnable() {
    active.push_back(this);
    SortByDepth();
}

void Camera::OnDisable() {
    std::erase(active, this);
}

} // namespace Corvel
