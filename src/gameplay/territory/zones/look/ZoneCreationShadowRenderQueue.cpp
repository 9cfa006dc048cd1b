#include "gameplay/territory/zones/look/ZoneCreationShadowRenderQueue.h"

#include "core/logging/VandorLogger.h"
#include "gameplay/GroundRendering.h"

namespace Corvel::ZoneCreationShadowRenderQueue {

namespace {

constexpr int SlotCount = 64;

// Every claim is released when its zone goes, so a new game finds these at rest.
int nextSlot = 0;
int activeClaims = 0;

} // namespace

int Claim() {
    const int slot = activeClaims == 0 ? 0 : nextSlot;
    nextSlot = (slot + 1) % SlotCount;
    ++activeClaims;
    return GroundQueue::CreatedAreaShade + slot;
}

void Release() {
    if (activeClaims == 0) {
        VandorLogger::LogWarning(
            "[ZoneCreationShadowRenderQueue] Release with no active claims - claim/release are unbalanced",
            LogCategory::Zone);
        return;
    }
    --activeClaims;
}

} // namespace Corvel::ZoneCreationShadowRenderQueue
