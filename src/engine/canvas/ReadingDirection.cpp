#include "engine/canvas/ReadingDirection.h"

#include "engine/runtime/UntilShutdown.h"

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
    if (std::exchange(Engine::UntilShutdown<Direction>().isRightToLeft, isRightToLeft) != isRightToLeft) {
        Changed().Raise();
    }
}

Event<>& ReadingDirection::Changed() {
    static Event<> changed;
    return changed;
}

} // namespace Corvel
