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
    // that stands still each frame finds evicted by the frame's other work.
    void Visit(const Node& node, CanvasContext& context) {
        const auto rect = node.Get<RectTransform>();
        const Canvas* canvas = rect ? rect->NodeCanvas() : node.Get<Canvas>().Get();
        if (canvas && !canvas->IsEnabled()) {
            return;
        }
        if (!rect) {
            VisitChildren(node, context);
            return;
        }
        if (rect->ChangesContext()) {
            for (const CanvasElement* element : rect->Elements()) {
                if (element->ChangesContext()) {
                    static_cast<const ContextElement*>(element)->Affect(context);
                }
            }
        }
        // A canvas that takes no pointer passes that on to everything that it holds: a name over a player, for one. So
        // does a group that lets the pointer through, unless a group below may ignore it.
        if (_collected == CollectedItems::PointerStops &&
            (!context.receivesPointer || (!context.blocksRaycasts && !CanvasGroup::AnyIgnoresParentGroups()))) {
            return;
        }
        Graphic* graphic = rect->FirstGraphic();
        const bool isWanted = graphic && (context.alpha > 0.f || _collected != CollectedItems::Drawn);
        const bool isTarget = rect->IsGraphicRaycastTarget();
        if (const Mask* mask = isWanted ? rect->FirstMask() : nullptr) {
            VisitMasked(*graphic, *mask, isTarget, context);
            return;
        }
        if (isWanted) {
            Keep({graphic, context}, isTarget);
        }
        VisitChildren(node, context);
    }

private:
    void VisitChildren(const Node& node, const CanvasContext& context) {
        for (const auto& child : node.Children()) {
            if (child->ActiveSelf()) {
                CanvasContext inherited = context;
                inherited.matrix = context.matrix * child->LocalMatrix();
                Visit(*child, inherited);
            }
        }
    }

    void VisitMasked(Graphic& graphic, const Mask& mask, bool isTarget, const CanvasContext& context) {
        Keep({&graphic, context, mask.ShowsGraphic() ? MaskStep::Mark : MaskStep::MarkUnseen}, isTarget);
        CanvasContext inside = context;
        inside.ClipTo(graphic.GetRect());
        ++inside.maskDepth;
        VisitChildren(graphic.Owner(), inside);
        if (_collected != CollectedItems::PointerStops) {
            _items.push_back({&graphic, context, MaskStep::Wipe});
        }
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
    Collector(collected, items).Visit(root.Owner(), context);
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
