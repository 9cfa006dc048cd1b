/*
 * From OnEnable on, alternates between two sets of nodes, hiding one as it shows the other.
 */
#include "ui/animations/BlinkController.h"

#include "core/logging/VandorLogger.h"
#include "engine/math/Random.h"
#include "engine/scene/Node.h"

namespace Corvel {

namespace {

void SetActive(const std::vector<Handle<Node>>& nodes, bool isActive) {
    for (const Handle<Node>& node : nodes) {
        // Empty handles are skipped.
        if (node) {
            node->SetActive(isActive);
        }
    }
}

} // namespace

void BlinkController::OnEnable() {
    // One empty set is allowed: the other then just appears and disappears.
    if (Neutral.empty() && Blink.empty()) {
        VandorLogger::LogError("Arrays A and B must be assigned.");
        return;
    }
    BlinkRoutine(InitMainTokenSource()).Forget();
}

Task<> BlinkController::BlinkRoutine(CancellationToken token) {
    while (true) {
        ShowBlink(false);
        // With the default of 2 the gap lies between 2 and 4 seconds, drawn anew each round.
        const float gap = Random::Cosmetic().Range(MinTimeBetweenBlinks, 2.f * MinTimeBetweenBlinks);
        co_await Delay(gap, token, /*ignoreTimeScale=*/false);
        ShowBlink(true);
        co_await Delay(BlinkDuration, token, /*ignoreTimeScale=*/false);
    }
}

void BlinkController::ShowBlink(bool isBlinking) const {
    SetActive(Neutral, !isBlinking);
    SetActive(Blink, isBlinking);
}

} // namespace Corvel
