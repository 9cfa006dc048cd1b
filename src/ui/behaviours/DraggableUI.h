#pragma once

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/input/PointerEvent.h"
#include "engine/scene/Node.h"

namespace Corvel {

/// Lets the pointer drag its node about. A graphic on or under it must be a raycast target.
class DraggableUI final : public Component, public IDragHandler {
public:
    void OnDrag(PointerEvent& event) override {
        const Node& parent = *Owner().Parent();
        PointerEvent before = event;
        before.position -= event.delta;
        RectTransform& rect = *Owner().Get<RectTransform>();
        rect.SetAnchoredPosition(rect.AnchoredPosition() + event.LocalPoint(parent) - before.LocalPoint(parent));
    }
};

} // namespace Corvel
