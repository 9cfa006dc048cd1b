/*
 * Answers the level size with a hand-set factor, multiplied by the current country's own
 * multiplier when one is being played. The country shapes are rebuilt whenever the answer may
 * change: when the policy starts, when it ends and when the menu sets a new factor.
 */
#include "gameplay/arena/levelsize/DebugLevelSizeController.h"

#include "core/debugger/FieldGroup.h"
#include "core/services/ServiceController.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "meta/world/CountryShapesController.h"
#include "meta/world/WorldController.h"
#include "meta/world/WorldV3CountryModel.h"
#include "ui/toasts/ToastController.h"

#include <utility>

namespace Corvel {

void DebugLevelSizeController::Activate() {
    _isActive = true;
    CountryShapesController::ForceRebuild();
}

void DebugLevelSizeController::Dispose() {
    AbstractLevelSizeController::Dispose();
    // Only a policy that was activated rebuilds here, and a second Dispose does nothing more.
    if (std::exchange(_isActive, false)) {
        CountryShapesController::ForceRebuild();
    }
}

void DebugLevelSizeController::DrawDebuggerMenu(FieldGroup& group) {
    AbstractLevelSizeController::DrawDebuggerMenu(group);
    group.FloatField("Apply Scale Factor", ScaleFactor, [this](float scaleFactor) { ApplyScaleFactor(scaleFactor); });
}

float DebugLevelSizeController::GetScaleFactor() const {
    const auto world = ServiceController::TryGet<WorldController>();
    if (world && world->CurrentPlayerPlayingCountry()) {
        // A multiplier of 1.5 and a factor of 2 give 3.
        return world->CurrentPlayerPlayingCountry()->normalizeMultiplier * ScaleFactor;
    }
    return ScaleFactor;
}

void DebugLevelSizeController::ApplyScaleFactor(float scaleFactor) {
    // Stored before the reset and the rebuild, so that a size looked up during either is the new
    // one.
    ScaleFactor = scaleFactor;
    ServiceController::Get<ZoneManager>()->ResetPlayersSpawning();
    CountryShapesController::ForceRebuild();
    ServiceController::Get<ToastController>()->Show(FormatText("Scale factor set to {0}", scaleFactor));
}

} // namespace Corvel
