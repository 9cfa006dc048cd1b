#include "ui/progress/LevelProgressController.h"

#include "ui/kit/Kit.h"
#include "ui/progress/LevelProgressView.h"

namespace Corvel {

Ref<LevelProgressController> LevelProgressController::Build(Node& parent) {
    return Kit::Group(parent, "LevelProgressBars").Add<LevelProgressController>();
}

Handle<ILevelProgressView> LevelProgressController::BuildBar(LevelProgressDesign /*design*/, Node& parent) {
    // TODO(gameplay/hud): a milestone bar for every design but Plain
    return LevelProgressView::Build(parent);
}

} // namespace Corvel
