#include "chests/popup/PowersChestPopupView.h"

#include "characters/discovery/CharacterDiscoveryScreenView.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

Ref<PowersChestPopupView> PowersChestPopupView::Build(Node& parent) {
    Draft root(parent, "PowersChest");
    auto& view = root->Add<PowersChestPopupView>();
    Node& content = view.CreateContent(UITransitions::Fade());
    view._discovery = CharacterDiscoveryScreenView::Build(content);
    return root.Wake(view);
}

} // namespace Corvel
