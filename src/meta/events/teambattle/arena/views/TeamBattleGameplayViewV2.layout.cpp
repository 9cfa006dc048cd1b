/*
 * Builds the screen's nodes under one fading group and fills the view's child handles. The view
 * wakes last, when all four handles are set, since OnOpen uses them without a test.
 */
#include "meta/events/teambattle/arena/views/TeamBattleGameplayViewV2.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Template.h"
#include "gameplay/hud/minimap/GameplayMinimapView.h"
#include "meta/events/teambattle/arena/views/TeamBattleProgressViewV2.h"
#include "meta/events/teambattle/arena/views/TeamBattleResultPanel.h"
#include "ui/kit/Kit.h"
#include "ui/transitions/UITransition.h"

namespace Corvel {

using namespace Kit;

Ref<TeamBattleGameplayViewV2> TeamBattleGameplayViewV2::Build(Node& parent) {
    Draft root(parent, "TeamBattleGameplay");
    auto& view = root->Add<TeamBattleGameplayViewV2>();
    // The joystick lies under this screen, and must answer from the first frame.
    view.SetBlocksRaycastDuringTransition(false);
    const auto gui = FadeGroup(view.CreateContent(UITransitions::Fade()), "Gui");
    // Keeps the group from catching touches once the transition is over too, so that they go on
    // reaching the joystick.
    gui->SetBlocksRaycasts(false);
    gui.Add<Canvas>();
    view._minimap = GameplayMinimapView::Build(gui);
    view._progress = TeamBattleProgressViewV2::Build(gui);
    // Only the group's node is kept, as ShowFeedback needs no more than a parent for each message.
    view._feedbackParent = Group(gui, "Feedback").Fill()->Owner();
    view._resultPanel = TeamBattleResultPanel::Build(gui, /*isEventEnd=*/false);
    return root.Wake(view);
}

} // namespace Corvel
