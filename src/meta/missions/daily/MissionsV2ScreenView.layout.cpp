#include "meta/missions/daily/MissionsV2ScreenView.h"

#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"
#include "ui/transitions/UITransition.h"

namespace Corvel {

using namespace Kit;

Ref<MissionsV2ScreenView> MissionsV2ScreenView::Build(Node& parent) {
    Draft root(parent, "MissionsV2");
    auto& view = root->Add<MissionsV2ScreenView>();
    Node& content = view.CreateContent(UITransitions::Slide());
    Sea(content);
    return root.Wake(view);
}

} // namespace Corvel
