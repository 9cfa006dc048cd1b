/*
 * Reads the keyboard focus ring from the live scene and moves it with key presses. Nothing is kept
 * between calls: the focused control, which gives the path, and the "Ring" node, which gives
 * visibility and position, are looked up afresh each time.
 */
#include "journeys/KeysRing.h"

#include "drive/Driver.h"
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

// Bounds on the ring's height as a multiple of the label's, both exclusive: around a label 20
// high, the ring must be over 10 and under 60.
constexpr float MostHeight = 3.f;
constexpr float LeastHeight = 0.5f;

} // namespace

std::string Path() {
    const Handle<Node> ring = Kit::KeyboardFocus::Focused();
    return ring ? CanvasQuery::PathOf(*ring) : std::string{};
}

void Strike(Driver& game, Key key) {
    game.Press(key);
    game.Wait(SettleSeconds);
}

// Presses before it looks, so a control already in the ring counts only if the ring is on a match
// after a press.
bool StrikeUntil(Driver& game, Key key, std::string_view fragment, int most) {
    for (int press = 0; press < most; ++press) {
        Strike(game, key);
        if (Path().find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool Shows() {
    const Handle<Node> ring = RingNode();
    return ring && ring->ActiveInHierarchy();
}

std::optional<Rect> Where() {
    const Handle<Node> ring = RingNode();
    const Canvas* canvas = ring ? Canvas::Above(*ring) : nullptr;
    // A null ring leaves the canvas null too, so the first test guards the dereference in the
    // second.
    if (!canvas || !ring->ActiveInHierarchy()) {
        return std::nullopt;
    }
    const auto corners = RectTransform::Of(*ring).WorldCorners();
    return Rect::FromMinMax(canvas->WorldToScreen(corners[0]), canvas->WorldToScreen(corners[2]));
}

bool IsAround(std::string_view text) {
    const std::optional<Rect> ring = Where();
    // A label's box is wider than its words, which the ring stands around: it lies on the label, about as high, or
    // around the button that the label is on.
    return ring && std::ranges::any_of(CanvasQuery::Texts(), [&](const CanvasSighting& shown) {
               return shown.text == text && shown.rect.Contains(ring->Center()) &&
                      ring->height < MostHeight * shown.rect.height && ring->height > shown.rect.height * LeastHeight;
           });
}

} // namespace Corvel::KeysRing
