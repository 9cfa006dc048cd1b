#pragma once

#include "engine/canvas/CanvasElement.h"

#include <optional>

namespace Corvel {

class Camera;
class CanvasRenderer;

enum class CanvasSpace {
    /// Fills its camera's view. With no camera it lies over everything else, and a world unit is a pixel.
    Screen,
    /// Stays where its node is, at the size of its rectangle.
    World,
};

/// The root of a tree of graphics, which it draws in tree order. One nested in another hides its part of the tree
/// while it is disabled, and may give it a place of its own in the sorting; its space and camera are its root's.
class Canvas final : public ContextElement {
public:
    explicit Canvas(CanvasSpace space = CanvasSpace::Screen) : _space(space) {}
    /// A screen canvas.
    explicit Canvas(Handle<Camera> camera);

    /// The nearest canvas at or above `node`, enabled or not; or null.
    static Canvas* Above(const Node& node);
    /// Whether `node` is active under a canvas, and no canvas above it is disabled.
    static bool Shows(const Node& node);

    Canvas& Root() const;
    bool IsRoot() const { return &Root() == this; }
    CanvasSpace Space() const { return Root()._space; }

    /// The camera that pointers and screen points go through. A world canvas without one uses the main camera.
    Handle<Camera> GetCamera() const;
    void SetCamera(Handle<Camera> camera);
    /// Screen pixels for each canvas unit.
    float ScaleFactor() const { return Root()._scaleFactor; }

    /// The canvas sorts among renderers by these. A nested one follows its parent unless it overrides the sorting,
    /// which also frees it from the masks above.
    int SortingLayer() const { return _sortingLayer; }
    void SetSortingLayer(int layer) { _sortingLayer = layer; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool OverridesSorting() const { return _overridesSorting; }
    void SetOverrideSorting(bool overrides) { _overridesSorting = overrides; }

    void SetReceivesPointer(bool receives) { _receivesPointer = receives; }

    /// Where a screen point meets the plane of `node`, in that node's space. Nothing when it is seen edge on.
    std::optional<Vector2> ScreenToLocal(const Node& node, Vector2 screen) const;
    Vector2 WorldToScreen(Vector3 world) const;

    /// Sizes and places a root screen canvas for its camera. Each frame does this too.
    void FitToCamera();

    void Affect(CanvasContext& context) const override;

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class CanvasSystem;

    /// How far in front of its camera a screen canvas lies.
    static constexpr float PlaneDistance = 100.f;

    void UpdateRoot();

    CanvasSpace _space;
    Handle<Camera> _camera;
    Handle<CanvasRenderer> _renderer;
    float _scaleFactor = 1.f;
    int _sortingLayer = 0;
    int _sortingOrder = 0;
    bool _overridesSorting = false;
    bool _receivesPointer = true;
};

} // namespace Corvel
