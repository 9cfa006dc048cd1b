/*
 * Measures rectangles, queues layouts that changed and arranges them from the top down.
 * `MarkDirty` climbs to the outermost layout and queues it once, and `Flush` works through the
 * queue in passes. Each arrangement does the whole tree's widths before its heights, because
 * heights can depend on widths, as a grid's row count does.
 */
#include "engine/canvas/layout/Layout.h"

#include "engine/canvas/layout/Fitters.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace Corvel {
namespace {

/// A pass can resize a rectangle that holds another layout. Anything deeper than this settles in the next frame.
constexpr int MaxPassesPerFrame = 12;

std::vector<Handle<RectTransform>> queued;
// The batch being arranged, kept apart so that marking during a pass can grow `queued` without
// disturbing the loop.
std::vector<Handle<RectTransform>> running;

RectTransform* GroupAbove(const RectTransform& rect) {
    RectTransform* parent = rect.ParentRect();
    return parent && FindElement<LayoutGroup>(*parent) ? parent : nullptr;
}

bool IsSizedByGroup(const RectTransform& rect) {
    return GroupAbove(rect) && LayoutGroup::TakesPart(rect);
}

// A negative overrule means no opinion, while zero is a real value.
float Overruled(float value, float overrule) {
    return overrule >= 0.f ? overrule : value;
}

} // namespace

LayoutSize Layout::Measure(const RectTransform& rect, LayoutAxis axis) {
    const auto* overrule = FindElement<LayoutElement>(rect);
    const LayoutSize fixed = overrule ? overrule->Measure(axis) : LayoutSize{};
    // With both sizes fixed, the other elements are not measured at all, and their flexible size
    // is not taken either.
    if (fixed.min >= 0.f && fixed.preferred >= 0.f) {
        return fixed;
    }
    LayoutSize size;
    for (const CanvasElement* element : rect.Elements()) {
        const LayoutSize own = element->Measure(axis);
        size = {std::max(size.min, own.min), std::max(size.preferred, own.preferred),
                std::max(size.flexible, own.flexible)};
    }
    // Overruling comes after the maximum, so it can also shrink: a measured minimum of 50 with an
    // overrule of 20 gives 20.
    return {Overruled(size.min, fixed.min), Overruled(size.preferred, fixed.preferred),
            Overruled(size.flexible, fixed.flexible)};
}

void Layout::MarkDirty(RectTransform& rect) {
    RectTransform* root = &rect;
    // A rectangle sized by a group affects its siblings and the group's own size, so the climb
    // goes on while a group above does the sizing.
    while (IsSizedByGroup(*root)) {
        root = root->ParentRect();
    }
    if (!root->_isLayoutQueued && (FindElement<LayoutGroup>(*root) || FindElement<Fitter>(*root))) {
        root->_isLayoutQueued = true;
        queued.emplace_back(*root);
    }
}

void Layout::RebuildNow(RectTransform& rect) {
    Arrange(rect, HorizontalAxis, true);
    Arrange(rect, VerticalAxis, true);
}

void Layout::Flush() {
    // Whatever is still queued after the last pass waits for the next flush.
    for (int pass = 0; pass < MaxPassesPerFrame && !queued.empty(); ++pass) {
        std::swap(queued, running);
        for (const Handle<RectTransform>& rect : running) {
            if (rect) {
                // Cleared before arranging, so that a change made meanwhile can queue the
                // rectangle again.
                rect->_isLayoutQueued = false;
                Arrange(*rect, HorizontalAxis, false);
                Arrange(*rect, VerticalAxis, false);
            }
        }
        running.clear();
    }
}

void Layout::Arrange(RectTransform& rect, LayoutAxis axis, bool entersPlainChildren) {
    auto* fitter = FindElement<Fitter>(rect);
    if (fitter && !IsSizedByGroup(rect)) {
        // Fitting comes first, so that the group below arranges its members in the final size.
        fitter->Fit(axis);
    }
    auto* group = FindElement<LayoutGroup>(rect);
    if (group) {
        group->Arrange(axis);
    } else if (!entersPlainChildren) {
        // A flush stops at a rectangle without a group, while `RebuildNow` goes on through it to
        // layouts further down.
        return;
    }
    for (const auto& child : rect.Owner().Children()) {
        const auto childRect = child->Get<RectTransform>();
        if (childRect && child->ActiveSelf()) {
            Arrange(*childRect, axis, entersPlainChildren);
        }
    }
}

} // namespace Corvel
