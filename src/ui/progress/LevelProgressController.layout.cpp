/*
 * Makes the group that holds the bars and, on demand, a bar inside it: the plain view for Plain,
 * and for other designs the milestones view, which is told the design to take.
 */
#include "ui/progress/LevelProgressController.h"

#include "gameplay/hud/milestones/bar/GameplayMilestonesLevelProgressView.h"
#include "ui/kit/Kit.h"
#include "ui/progress/LevelProgressView.h"

namespace Corvel {

Ref<LevelProgressController> LevelProgressController::Build(Node& parent) {
    return Kit::Group(parent, "LevelProgressBars").Add<LevelProgressController>();
}

Handle<ILevelProgressView> LevelProgressController::BuildBar(LevelProgressDesign design, Node& parent) {
    if (design == LevelProgressDesign::Plain) {
        return LevelProgressView::Build(parent);
    }
    return GameplayMilestonesLevelProgressView::Build(parent, design);
}

} // namespace Corvel
