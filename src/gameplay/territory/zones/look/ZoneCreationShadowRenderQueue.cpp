/*
 * Deals out render queues in turn from a block of 64 that starts at GroundQueue::CreatedAreaShade.
 * The cursor and the claim count are shared by all callers, so each Claim needs one Release: once
 * the count is back at zero, the next claim starts from the first queue again.
 */
#include "gameplay/territory/zones/look/ZoneCreationShadowRenderQueue.h"

#include "core/logging/VandorLogger.h"
#include "gameplay/GroundRendering.h"

namespace Corvel::ZoneCreationShadowRenderQueue {

namespace {

constexpr int SlotCount = 64;

int nextSlot = 0;
int activeClaims = 0;

} // namespace

int Claim() {
    const int slot = activeClaims == 0 ? 0 : nextSlot;
    // Slot 63 is followed by slot 0.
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

void ResetStaticState() {
    nextSlot = 0;
    activeClaims = 0;
}

} // namespace Corvel::ZoneCreationShadowRenderQueue
