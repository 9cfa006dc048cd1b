/*
 * Adds a debug menu section with two switches and a status line for custom collision, and writes a
 * warning that compares a contour before and after seam cleanup. The switches are plain flags that
 * other code reads through the getters.
 */
#include "gameplay/match/debug/GameplayDebugController.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "engine/data/FormatText.h"
#include "features/FeatureManager.h"
#include "gameplay/territory/collision/CustomCollisionController.h"
#include "gameplay/territory/geometry/ZoneUtils.h"

namespace Corvel {

namespace {

// The controller is asked before the feature flag, so the flag decides the text only when there is
// no controller.
std::string DescribeCustomCollision() {
    if (const CustomCollisionController* controller = CustomCollisionController::GetInstance()) {
        return controller->IsReady() ? "Active" : "Flag ON, world not built";
    }
    return FeatureManager::Configuration().CustomCollision.IsEnabled() ? "Flag ON, controller missing" : "Off";
}

} // namespace

void GameplayDebugController::OnServiceInitialize() {
    VandorDebugger::TryAdd(this, "Gameplay Debug");
}

void GameplayDebugController::DrawDebuggerMenu(FieldGroup& group) {
    group.ToggleField("Debug mode", _isDebugModeOn);
    group.ToggleField("Log seam cleanup", _logSeamCleanup);
    group.LabelField("Custom collision", &DescribeCustomCollision);
}

// Being static, it does not look at the log switch, so that test is up to the caller. Signed areas
// of opposite sign mean that the cleanup reversed the contour's winding.
void GameplayDebugController::ReportSeamCleanup(std::span<const Vector2> contourBefore,
                                                std::span<const Vector2> contourAfter) {
    VandorLogger::LogWarning(FormatText("Seam cleanup applied. vertices {0}->{1}, signedArea {2}->{3}",
                                        contourBefore.size(), contourAfter.size(),
                                        ZoneUtils::GetSignedArea(contourBefore),
                                        ZoneUtils::GetSignedArea(contourAfter)),
                             LogCategory::Zone);
}

} // namespace Corvel
