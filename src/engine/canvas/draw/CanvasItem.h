#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/render/DrawList.h"

#include <optional>
#include <vector>

namespace Corvel {

class Canvas;
class Graphic;
struct CameraRay;

/// What a node inherits from the nodes above it. Canvas space is the local space of the root canvas.
struct CanvasContext {
    static constexpr Rect Unclipped{-3e4f, -3e4f, 6e4f, 6e4f};

    /// From the node's space to canvas space.
    Matrix4 matrix{1.f};
    /// In canvas space.
    Rect clip = Unclipped;
    float clipRadius = 0.f;
    float clipSoftness = 0.f;
    float alpha = 1.f;
    float greyness = 0.f;
    SortingKey sorting;
    /// How many stencil masks lie above.
    int maskDepth = 0;
    bool blocksRaycasts = true;
    bool receivesPointer = true;

    /// The smallest rectangle in canvas space around one of the node's.
    Rect ToCanvas(const Rect& local) const;
    /// Narrows the clip to a rectangle of the node's.
    void ClipTo(const Rect& local);
    /// Whether a raycast target here would stop a pointer: nothing above lets it through.
    bool TakesPointer() const { return blocksRaycasts && receivesPointer; }

    bool operator==(const CanvasContext&) const = default;
};

/// A mask's graphic comes twice: before its children to mark the stencil, and after them to wipe the mark.
enum class MaskStep { None, Mark, MarkUnseen, Wipe };

/// One graphic as it stands in its canvas.
struct CanvasItem {
    Graphic* graphic = nullptr;
    CanvasContext context;
    MaskStep maskStep = MaskStep::None;

    /// Whether a pointer that meets the graphic stops there, rather than passing to what lies behind.
    bool CanStopPointer() const;
};

/// Which graphics a walk of a canvas collects: those that add to the picture; every one, faded out or not; or only
/// those that can stop a pointer, which is all that hit tests look at. The last also leaves out the masks' wipes, and
/// does not enter what a canvas that takes no pointer holds.
enum class CollectedItems { Drawn, All, PointerStops };

/// Replaces `items` with the graphics under a root canvas, in tree order. They are good until the scene changes.
void CollectCanvasItems(const Canvas& root, CollectedItems collected, std::vector<CanvasItem>& items);

/// Where a ray meets the x-y plane of a space, in that space. Nothing when the plane is flat or seen edge on.
std::optional<Vector2> PointOnPlane(const Matrix4& toWorld, const CameraRay& ray);

} // namespace Corvel
