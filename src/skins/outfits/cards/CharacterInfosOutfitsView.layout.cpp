/*
 * Builds the button under one parent and the veil and the panel under the screen, and wires them
 * to the view. The veil and the panel start hidden, to be shown by `Open`.
 */
#include "skins/outfits/cards/CharacterInfosOutfitsView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Template.h"
#include "skins/outfits/cards/OutfitsPopoverView.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"
#include "ui/widgets/OutfitsPopoverCloser.h"

namespace Corvel {

using namespace Kit;

Ref<CharacterInfosOutfitsView> CharacterInfosOutfitsView::Build(Node& buttonParent, Node& screen) {
    Draft root(buttonParent, "Outfits");
    const auto group = FadeGroup(root, "Button").Size(Theme::TouchTarget + 30.f);
    auto& view = Place(root).Size(Theme::TouchTarget + 30.f).Add<CharacterInfosOutfitsView>();
    view._buttonCanvas = group;
    const auto button = IconButton(group, "Open", "shirt", Tones::Pink).Fill();
    view._openButton = button;
    view._notification = Badge(group).At(Anchor::TopRight, -12.f, -12.f).Hidden();

    const auto overlay = Blocker(screen, "OutfitsVeil").Fill().Lift(UISortingOrder::NavBar + 1).Hidden();
    // The veil hides the screen's back arrow, so Escape closes the sheet first.
    PressOnEscape(overlay);
    // The veil belongs to the screen and not to the view's own node, so it may outlast the view;
    // the handle is tested before use.
    overlay.Add<OutfitsPopoverCloser>([host = Handle<CharacterInfosOutfitsView>(&view)] {
        if (host) {
            host->ClosePopover();
        }
    });
    view._closeOverlay = overlay;
    const Ref<OutfitsPopoverView> popover = OutfitsPopoverView::Build(screen);
    popover->Owner().SetActive(false);
    view._outfitsPopover = popover;
    // `OnEnable` subscribes to `_openButton`, so the fields are all set before the view is woken.
    return root.Wake(view);
}

} // namespace Corvel
