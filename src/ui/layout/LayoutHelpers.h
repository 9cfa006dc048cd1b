#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

#include <optional>
#include <vector>

namespace Corvel {

class Canvas;
class RectTransform;

/// Lays out the tree under its node at once: when it wakes, and on request.
class LayoutFitRefresher final : public Component {
public:
    void RefreshContentFitters() const;
    static void RefreshContentFitters(const Handle<RectTransform>& element);

private:
    void OnWake() override { RefreshContentFitters(); }
};

/// Scales a picture of a fixed size until it covers its parent.
class EnvelopeScaleToParent final : public Component {
public:
    Handle<RectTransform> Parent;
    Handle<RectTransform> Content;
    Vector2 ReferenceSize{1920.f, 1080.f};

private:
    void OnUpdate() override;
};

/// Keeps its node on another.
class CenterImage final : public Component {
public:
    explicit CenterImage(Handle<Node> anchor) : _anchor(std::move(anchor)) {}

private:
    void OnUpdate() override;

    Handle<Node> _anchor;
};

/// Hides the parts of a list's entry while it is scrolled out of view.
class DisableOutsideViewport final : public Component {
public:
    std::vector<Handle<Node>> Children;
    std::vector<Handle<Canvas>> Canvases;
    Handle<Node> HighestPoint;
    Handle<Node> LowestPoint;
    Handle<Node> ViewportTop;
    Handle<Node> ViewportBottom;

    std::optional<bool> Visible() const { return _visible; }
    void SetVisible(bool visible);

private:
    void OnUpdate() override;

    std::optional<bool> _visible;
};

} // namespace Corvel
