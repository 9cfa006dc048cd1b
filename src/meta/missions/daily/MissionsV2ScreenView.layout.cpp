/*
 * Builds the screen around the missions panel, and takes the main reward view from that panel
 * instead of building a second one, so both work on the same track.
 */
#include "meta/missions/daily/MissionsV2ScreenView.h"

#include "engine/scene/Template.h"
#include "meta/missions/daily/MissionsV2PanelView.h"
#include "ui/kit/Kit.h"
#include "ui/transitions/UITransition.h"

namespace Corvel {

using namespace Kit;

Ref<MissionsV2ScreenView> MissionsV2ScreenView::Build(Node& parent) {
    Draft root(parent, "MissionsV2");
    auto& view = root->Add<MissionsV2ScreenView>();
    Node& content = view.CreateContent(UITransitions::Slide());
    Sea(content);
    const auto panel = MissionsV2PanelView::Build(content);
    view._panelView = panel;
    view._mainRewardView = panel->MainReward();
    return root.Wake(view);
}

} // namespace Corvel
