/*
 * Independent helpers that work on the nodes they are given: one rebuilds a layout on request, two
 * write a scale or a position on every update, and one switches parts of a list entry when its
 * visibility changes.
 */
#include "ui/layout/LayoutHelpers.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace Corvel {

void LayoutFitRefresher::RefreshContentFitters() const {
    RefreshContentFitters(Owner().Get<RectTransform>());
}

void LayoutFitRefresher::RefreshContentFitters(const Handle<RectTransform>& element) {
    if (element && element->Owner().ActiveInHierarchy()) {
        Layout::RebuildNow(*element);
    }
}

void EnvelopeScaleToParent::OnUpdate() {
    if (Parent && Content) {
        const Vector2 ratio = Parent->Size() / ReferenceSize;
        Content->SetSize(ReferenceSize);
        // The larger ratio covers both sides: a parent of 1080 by 1920 gives 0.5625 and 1.78, and
        // 1.78 is used.
        Content->Owner().SetLocalScale(std::max(ratio.x, ratio.y));
    }
}

void CenterImage::OnUpdate() {
    if (_anchor) {
        Owner().SetPosition(_anchor->Position());
    }
}

void DisableOutsideViewport::OnUpdate() {
    const bool visible = HighestPoint->Position().y >= ViewportBottom->Position().y &&
                         LowestPoint->Position().y <= ViewportTop->Position().y;
    // The stored state starts empty, which equals neither true nor false, so the first update
    // applies its result either way.
    if (_visible != visible) {
        SetVisible(visible);
    }
}

void DisableOutsideViewport::SetVisible(bool visible) {
    _visible = visible;
    for (const Handle<Canvas>& canvas : Canvases) {
        if (canvas) {
            canvas->SetEnabled(visible);
        }
    }
    for (const Handle<Node>& child : Children) {
        if (child) {
            const auto image = child->Get<Image>();
            // A child whose image is disabled stays inactive even when the entry is in view.
            child->SetActive(visible && (!image || image->IsEnabled()));
        }
    }
}

} // namespace Corvel
