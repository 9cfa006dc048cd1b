/*
 * Places a canvas before its camera, and answers what depends on the canvases nested around it.
 * Camera and fit are settled by the outermost canvas, found by climbing from one canvas to the
 * next, while visibility needs every canvas on the way to be enabled. Enabling registers the
 * canvas with `CanvasSystem` and fits it at once; `UpdateRoot` then repeats the fit.
 */
#include "engine/canvas/Canvas.h"

#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/draw/CanvasItem.h"
#include "engine/canvas/draw/CanvasRenderer.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace Corvel {
namespace {

Canvas* CanvasAround(const Canvas& canvas) {
    // Begins at the parent, because a search from the canvas's own node would find the canvas
    // itself.
    const Node* parent = canvas.Owner().Parent();
    return parent ? Canvas::Above(*parent) : nullptr;
}

} // namespace

Canvas::Canvas(Handle<Camera> camera) : _space(CanvasSpace::Screen), _camera(std::move(camera)) {}

Canvas* Canvas::Above(const Node& node) {
    return node.GetInParent<Canvas>(Search::IncludeInactive).Get();
}

bool Canvas::Shows(const Node& node) {
    const Canvas* nearest = Above(node);
    // One disabled canvas hides all that is nested in it, and a node under no canvas is not shown.
    for (const Canvas* canvas = nearest; canvas; canvas = CanvasAround(*canvas)) {
        if (!canvas->IsEnabled()) {
            return false;
        }
    }
    return nearest && node.ActiveInHierarchy();
}

Canvas& Canvas::Root() const {
    Canvas* root = Above(Owner());
    while (Canvas* around = CanvasAround(*root)) {
        root = around;
    }
    return *root;
}

Handle<Camera> Canvas::GetCamera() const {
    const Canvas& root = Root();
    // A camera set on a nested canvas has no say here.
    if (root._camera) {
        return root._camera;
    }
    return root._space == CanvasSpace::World ? Camera::Main() : CanvasSystem::OverlayCamera();
}

void Canvas::SetCamera(Handle<Camera> camera) {
    _camera = std::move(camera);
    FitToCamera();
}

std::optional<Vector2> Canvas::ScreenToLocal(const Node& node, Vector2 screen) const {
    const Handle<Camera> camera = GetCamera();
    if (!camera) {
        return std::nullopt;
    }
    return PointOnPlane(node.WorldMatrix(), camera->ScreenPointToRay(screen));
}

Vector2 Canvas::WorldToScreen(Vector3 world) const {
    const Handle<Camera> camera = GetCamera();
    // Without a camera the world's x and y are taken as the screen point.
    return Vector2{camera ? camera->WorldToScreenPoint(world) : world};
}

void Canvas::FitToCamera() {
    if (_space != CanvasSpace::Screen || !IsRoot()) {
        return;
    }
    const Handle<Camera> camera = GetCamera();
    // At least one pixel each way, so that the division by `size.y` below never meets a zero from
    // an empty view.
    const Vector2 pixels = glm::max(camera->PixelSize(), Vector2{1.f});
    const auto scaler = Owner().Get<CanvasScaler>();
    _scaleFactor = scaler && scaler->IsEnabled() ? scaler->ScaleFor(pixels) : 1.f;
    const Vector2 size = pixels / _scaleFactor;
    GetRectTransform().SetSize(size);

    const Node& eye = camera->Owner();
    Owner().SetRotation(eye.Rotation());
    Owner().SetPosition(eye.Position() + eye.Rotation() * Vector3{0.f, 0.f, PlaneDistance});
    // Height alone sets the scale, the same on all axes: 1080 pixels at a factor of 2 give a
    // height of 540, and a view 10.8 high there gives 0.02.
    Owner().SetLocalScale(Vector3{camera->ViewSizeAt(PlaneDistance).y / size.y});
}

void Canvas::Affect(CanvasContext& context) const {
    // A nested canvas can turn the pointer off but not on again.
    context.receivesPointer = context.receivesPointer && _receivesPointer;
    // A canvas with its own sorting also leaves the clip and masks of whatever surrounds it.
    if (_overridesSorting) {
        context.sorting = {_sortingLayer, _sortingOrder};
        context.clip = CanvasContext::Unclipped;
        context.maskDepth = 0;
    }
}

// A canvas wakes with its node's first activation, so one on a node that a walk reaches has: its rectangle tells the
// walk of it, disabled or not, without a search of the node's components.
void Canvas::OnWake() {
    RectTransform& rect = GetRectTransform();
    // The first canvas to wake on a node keeps the place, and `OnDestroy` clears it just for that
    // one.
    if (!rect._canvas) {
        rect._canvas = this;
    }
}

void Canvas::OnDestroy() {
    if (RectTransform* rect = KnownRectTransform(); rect && rect->_canvas == this) {
        rect->_canvas = nullptr;
    }
}

void Canvas::OnEnable() {
    CanvasElement::OnEnable();
    CanvasSystem::Add(*this);
    FitToCamera();
}

void Canvas::OnDisable() {
    CanvasSystem::Remove(*this);
    CanvasElement::OnDisable();
}

void Canvas::UpdateRoot() {
    // The renderer is added on the first update and then kept.
    if (!_renderer) {
        _renderer = Owner().Add<CanvasRenderer>(*this);
    }
    // Refitted each time, since the camera may have moved or changed size.
    FitToCamera();
}

} // namespace Corvel
