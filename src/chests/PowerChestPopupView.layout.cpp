/*
 * Builds the popup's node tree, placing the discovery screen that OnOpened later uses inside
 * fading content, and wakes the root once that screen is set.
 */
#include "chests/PowerChestPopupView.h"

#include "characters/discovery/CharacterDiscoveryScreenView.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

Ref<PowerChestPopupView> PowerChestPopupView::Build(Node& parent) {
    Draft root(parent, "PowerChest");
    auto& view = root->Add<PowerChestPopupView>();
    Node& content = view.CreateContent(UITransitions::Fade());
    view._discovery = CharacterDiscoveryScreenView::Build(content);
    return root.Wake(view);
}

} // namespace Corvel
