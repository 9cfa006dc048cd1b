#pragma once

#include "engine/canvas/CanvasElement.h"

namespace Corvel {

/// Runs layout groups and fitters: once a frame for whatever changed, or at once on request.
class Layout {
public:
    /// What the rectangle's elements ask for together. A `LayoutElement` overrules the others.
    static LayoutSize Measure(const RectTransform& rect, LayoutAxis axis);

    /// Queues the outermost layout that the rectangle is part of, if there is one.
    static void MarkDirty(RectTransform& rect);
    /// Lays out the rectangle and everything under it now.
    static void RebuildNow(RectTransform& rect);
    /// Lays out everything that is queued.
    static void Flush();

private:
    static void Arrange(RectTransform& rect, LayoutAxis axis, bool entersPlainChildren);
};

} // namespace Corvel
