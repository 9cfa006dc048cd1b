/*
 * Holds the one reading direction of the interface and, when it turns, re-places the rectangles
 * under the enabled root canvases before telling the listeners.
 */
#include "engine/canvas/ReadingDirection.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/RectTransform.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Node.h"

namespace Corvel {
namespace {

struct Direction {
    bool isRightToLeft = false;
};

} // namespace

bool ReadingDirection::IsRightToLeft() {
    return Engine::UntilShutdown<Direction>().isRightToLeft;
}

void ReadingDirection::SetRightToLeft(bool isRightToLeft) {
    if (std::exchange(Engine::UntilShutdown<Direction>().isRightToLeft, isRightToLeft) == isRightToLeft) {
        return;
    }
    // Hidden canvases catch up when they are shown again.
    const std::vector<Canvas*> canvases = CanvasSystem::Canvases();
    // The loop runs over a copy, so a canvas that registers meanwhile cannot invalidate it.
    for (Canvas* canvas : canvases) {
        if (canvas->IsRoot()) {
            RectTransform::Of(canvas->Owner()).FollowReadingDirection();
        }
    }
    // Raised last, so that listeners such as ReadingMirror find the rectangles already turned.
    Changed().Raise();
}

Event<>& ReadingDirection::Changed() {
    static Event<> changed;
    return changed;
}

} // namespace Corvel
