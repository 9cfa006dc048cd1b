/*
 * Switches the arena service to a round level and back, and redraws the minimap, skipping whatever
 * service is not registered.
 */
#include "qa/autorun/AutoRunWorldBuilder.h"

#include "core/services/ServiceController.h"
#include "engine/render/Camera.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "meta/world/CountryShapesController.h"

namespace Corvel::AutoRunWorldBuilder {

void BuildWorld(float playgroundRadius) {
    if (const auto arena = ServiceController::TryGet<PlaygroundView>()) {
        // Radius and shape are set first, so that the level generated last is built from them.
        arena->Radius = playgroundRadius;
        arena->ForceRoundArena = true;
        arena->GenerateNewLevel();
    }
}

bool TryRefreshMinimap() {
    const auto shapes = ServiceController::TryGet<CountryShapesController>();
    // A false result also covers absent country shapes, so a caller that retries needs a limit.
    if (!shapes || !Camera::Main()) {
        return false;
    }
    shapes->RefreshMinimapForAutoRun();
    return true;
}

void RestoreWorld() {
    const auto arena = ServiceController::TryGet<PlaygroundView>();
    if (!arena) {
        return;
    }
    arena->ForceRoundArena = false;
    CountryShapesController::ForceRebuild();
}

} // namespace Corvel::AutoRunWorldBuilder
