#include "journeys/KeysRing.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "ui/kit/parts/KeyboardFocus.h"

#include <ranges>

namespace Corvel::KeysRing {
namespace {

Handle<Node> RingNode() {
    const Kit::KeyboardFocus* focus = Kit::KeyboardFocus::Current();
    return focus ? focus->Owner().Find("Ring") : Handle<Node>{};
}

bool Contains(const Rect& outer, const Rect& inner) {
    return outer.Min().x <= inner.Min().x && outer.Min().y <= inner.Min().y && outer.Max().x >= inner.Max().x &&
           outer.Max().y >= inner.Max().y;
}

} // namespace

bool Shows() {
    const Handle<Node> ring = RingNode();
    return ring && ring->ActiveInHierarchy();
}

std::optional<Rect> Where() {
    const Handle<Node> ring = RingNode();
    const Canvas* canvas = ring ? Canvas::Above(*ring) : nullptr;
    if (!canvas || !ring->ActiveInHierarchy()) {
        return std::nullopt;
    }
    const auto corners = RectTransform::Of(*ring).WorldCorners();
    return Rect::FromMinMax(canvas->WorldToScreen(corners[0]), canvas->WorldToScreen(corners[2]));
}

bool IsAround(std::string_view text) {
    const std::optional<Rect> ring = Where();
    return ring && std::ranges::any_of(CanvasQuery::FrontTextInks(), [&](const CanvasSighting& shown) {
               return shown.text == text && Contains(*ring, shown.rect);
           });
}

} // namespace Corvel::KeysRing
