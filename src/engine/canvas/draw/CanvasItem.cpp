#include "engine/canvas/draw/CanvasItem.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/effects/Mask.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace Corvel {
namespace {

class Collector {
public:
    Collector(CollectedItems collected, std::vector<CanvasItem>& items) : _collected(collected), _items(items) {}

    // Of a node with a rectangle, the walk reads what the rectangle keeps of its elements, and only those elements that
    // change the context or are kept: an element of every node would be a line of every node, which a walk of a screen
    // that stands still each frame finds evicted by the frame's other work. A walk for the pointer also notes in each
    // rectangle whether anything under it could stop the pointer, and passes by those that hold nothing, unread.
    // Answers whether nothing under the node can stop a pointer, for whatever context comes down to it.
    bool Visit(const Node& node, const RectTransform* rect, CanvasContext& context) {
        const Canvas* canvas = rect ? rect->NodeCanvas() : node.Get<Canvas>().Get();
        // Enabling it forgets what the rectangles above knew.
        if (canvas && !canvas->IsEnabled()) {
            return true;
        }
        if (!rect) {
            return VisitChildren(node, context);
        }
        if (rect->ChangesContext()) {
            for (const CanvasElement* element : rect->Elements()) {
                if (element->ChangesContext()) {
                    static_cast<const ContextElement*>(element)->Affect(context);
                }
            }
        }
        // A canvas that takes no pointer passes that on to everything that it holds: a name over a player, for one. So
        // does a group that lets the pointer through, unless a group below may ignore it. Either may change without
        // the rectangles hearing of it, so what lies beneath stays unknown.
        if (_collected == CollectedItems::PointerStops &&
            (!context.receivesPointer || (!context.blocksRaycasts && !CanvasGroup::AnyIgnoresParentGroups()))) {
            return false;
        }
        Graphic* graphic = rect->FirstGraphic();
        const bool isWanted = graphic && (context.alpha > 0.f || _collected != CollectedItems::Drawn);
        const bool isTarget = rect->IsGraphicRaycastTarget();
        bool holdsNone = false;
        if (const Mask* mask = isWanted ? rect->FirstMask() : nullptr) {
            holdsNone = VisitMasked(*graphic, *mask, isTarget, context) && !isTarget;
        } else {
            if (isWanted) {
                Keep({graphic, context}, isTarget);
            }
            holdsNone = VisitChildren(node, context) && !isTarget;
        }
        if (_collected == CollectedItems::PointerStops) {
            rect->NoteHoldsNoPointerStops(holdsNone);
        }
        return holdsNone;
    }

private:
    bool VisitChildren(const Node& node, const CanvasContext& context) {
        bool holdsNone = true;
        for (const auto& child : node.Children()) {
            if (!child->ActiveSelf()) {
                continue;
            }
            const RectTransform* rect = RectTransform::On(*child);
            if (_collected == CollectedItems::PointerStops && rect && rect->HoldsNoPointerStops()) {
                continue;
            }
            CanvasContext inherited = context;
            inherited.matrix = context.matrix * child->LocalMatrix();
            holdsNone = Visit(*child, rect, inherited) && holdsNone;
        }
        return holdsNone;
    }

    bool VisitMasked(Graphic& graphic, const Mask& mask, bool isTarget, const CanvasContext& context) {
        Keep({&graphic, context, mask.ShowsGraphic() ? MaskStep::Mark : MaskStep::MarkUnseen}, isTarget);
        CanvasContext inside = context;
        inside.ClipTo(graphic.GetRect());
        ++inside.maskDepth;
        const bool holdsNone = VisitChildren(graphic.Owner(), inside);
        if (_collected != CollectedItems::PointerStops) {
            _items.push_back({&graphic, context, MaskStep::Wipe});
        }
        return holdsNone;
    }

    // A hit test looks at a few of the many graphics on the screen: the others are not even written down. Whether the
    // graphic is a raycast target comes from its rectangle, so that the graphic itself is not read.
    void Keep(const CanvasItem& item, bool isRaycastTarget) {
        if (_collected != CollectedItems::PointerStops || (isRaycastTarget && item.context.TakesPointer())) {
            _items.push_back(item);
        }
    }

    CollectedItems _collected;
    std::vector<CanvasItem>& _items;
};

} // namespace

bool CanvasItem::CanStopPointer() const {
    return graphic->IsRaycastTarget() && context.TakesPointer();
}

Rect CanvasContext::ToCanvas(const Rect& local) const {
    const Vector2 center{matrix * Vector4{local.Center(), 0.f, 1.f}};
    const Vector2 reach = glm::abs(Vector2{matrix[0]} * local.width) + glm::abs(Vector2{matrix[1]} * local.height);
    return Rect::FromCenter(center, reach);
}

void CanvasContext::ClipTo(const Rect& local) {
    clip = clip.Intersection(ToCanvas(local));
}

void CollectCanvasItems(const Canvas& root, CollectedItems collected, std::vector<CanvasItem>& items) {
    items.clear();
    CanvasContext context;
    context.sorting = {root.SortingLayer(), root.SortingOrder()};
    const RectTransform* rect = RectTransform::On(root.Owner());
    if (collected != CollectedItems::PointerStops || !rect || !rect->HoldsNoPointerStops()) {
        Collector(collected, items).Visit(root.Owner(), rect, context);
    }
}

std::optional<Vector2> PointOnPlane(const Matrix4& toWorld, const CameraRay& ray) {
    // Solves origin + x * right + y * up = ray.origin + t * ray.direction, so a node's z scale never matters.
    const Vector3 right{toWorld[0]};
    const Vector3 up{toWorld[1]};
    const Vector3 offset = ray.origin - Vector3{toWorld[3]};
    const float volume = glm::dot(glm::cross(right, up), ray.direction);
    if (!std::isnormal(volume)) {
        return std::nullopt;
    }
    const float x = glm::dot(glm::cross(offset, up), ray.direction);
    const float y = glm::dot(glm::cross(right, offset), ray.direction);
    return Vector2{x, y} / volume;
}

} // namespace Corvel
